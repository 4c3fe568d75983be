#include "frmInfoText.h"

#include "platform/Dialogs.h"
#include "shell/ColorBox.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>

frmInfoText::frmInfoText(QWidget* parent) : QDialog(parent)
{
    platform::ModalTitleBar(this);
    setObjectName(QStringLiteral("frmInfoText"));
    setWindowTitle(QStringLiteral("Info Text"));
    const auto named = [](QWidget* w, const char* name, const QString& accessible) {
        w->setObjectName(QString::fromLatin1(name));
        w->setAccessibleName(accessible);
    };
    txtText = new QPlainTextEdit(this);
    named(txtText, "txtText", QStringLiteral("Text"));
    txtFontName = new QLineEdit(this);
    named(txtFontName, "txtFontName", QStringLiteral("Font"));
    txtFontSize = new QLineEdit(this);
    named(txtFontSize, "txtFontSize", QStringLiteral("Font Size"));
    chkFontBold = new QCheckBox(QStringLiteral("B"), this);
    named(chkFontBold, "chkFontBold", QStringLiteral("Bold"));
    chkLockSize = new QCheckBox(QStringLiteral("Lock Size"), this);
    named(chkLockSize, "chkLockSize", QStringLiteral("Lock Size"));
    picFontColor = new ColorBox(this);
    named(picFontColor, "picFontColor", QStringLiteral("Font Color"));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* form = new QFormLayout(this);
    form->addRow(txtText);
    form->addRow(QStringLiteral("Font"), txtFontName);
    form->addRow(QStringLiteral("Size"), txtFontSize);
    form->addRow(chkFontBold);
    form->addRow(chkLockSize);
    form->addRow(QStringLiteral("Color"), picFontColor);
    form->addRow(buttons);
}
