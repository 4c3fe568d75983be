/*
 * Builds the modal "Info Text" dialog: a text editor, font name, size, a bold toggle, a colour box
 * and a lock-size check, laid out at a fixed size. The caller sets the anchor and the index before
 * showing it. Apply hands every field, together with that anchor, to the active document's mesh
 * through InfoTextSet and keeps the index it returns. OK applies and closes, Apply applies and
 * redraws the active window, and Cancel closes without storing. BrowseFont starts a font dialog
 * from the current font fields and writes the choice back into them.
 */
#include "frmInfoText.h"

#include "model/clsMesh.h"
#include "platform/Dialogs.h"
#include "platform/NumberText.h"
#include "shell/ColorBox.h"
#include "shell/frmPattern.h"
#include "shell/modGlobal.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

frmInfoText::frmInfoText(QWidget* parent) : QDialog(parent)
{
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    platform::ModalTitleBar(this);
    setObjectName(QStringLiteral("frmInfoText"));
    setWindowTitle(QStringLiteral("Info Text"));
    // Gives each control both an object name and an accessible name.
    const auto named = [](QWidget* w, const char* name, const QString& accessible) {
        w->setObjectName(QString::fromLatin1(name));
        w->setAccessibleName(accessible);
    };
    txtText = new QPlainTextEdit(this);
    named(txtText, "txtText", QStringLiteral("Text"));
    // With no wrapping, each line of the text reaches the mesh as the user broke it.
    txtText->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtFontName = new QLineEdit(QStringLiteral("Loaded From Code"), this);
    named(txtFontName, "txtFontName", QStringLiteral("Font"));
    txtFontSize = new QLineEdit(QStringLiteral("Loaded From Code"), this);
    named(txtFontSize, "txtFontSize", QStringLiteral("Font Size"));
    txtFontSize->setAlignment(Qt::AlignRight);
    // "B" is a button that stays down while bold.
    chkFontBold = new QPushButton(QStringLiteral("B"), this);
    named(chkFontBold, "chkFontBold", QStringLiteral("Bold"));
    // Checkable, so isChecked() is the bold state that both Apply and BrowseFont read.
    chkFontBold->setCheckable(true);
    QFont bold = chkFontBold->font();
    bold.setBold(true);
    chkFontBold->setFont(bold);
    chkLockSize = new QCheckBox(QStringLiteral("Lock Size"), this);
    named(chkLockSize, "chkLockSize", QStringLiteral("Lock Size"));
    picFontColor = new ColorBox(this);
    named(picFontColor, "picFontColor", QStringLiteral("Font Color"));
    cmdBrowseFont = new QPushButton(QStringLiteral("..."), this);
    named(cmdBrowseFont, "cmdBrowseFont", QStringLiteral("Choose Font"));
    cmdBrowseFont->setFont(bold);
    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    named(cmdOK, "cmdOK", QStringLiteral("OK"));
    cmdApply = new QPushButton(QStringLiteral("&Apply"), this);
    named(cmdApply, "cmdApply", QStringLiteral("Apply"));
    cmdClose = new QPushButton(QStringLiteral("&Cancel"), this);
    named(cmdClose, "cmdClose", QStringLiteral("Cancel"));

    // OK stores and closes but does not redraw the window itself, unlike the Apply button below.
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        Apply();
        accept();
    });
    connect(cmdApply, &QPushButton::clicked, this, [this] {
        Apply();
        if (frmPattern* w = frmPattern::ActiveDocumentWindow())
            w->RefreshWindow(true);
    });
    // Cancel stores nothing, but anything already stored by Apply stays in the document.
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdBrowseFont, &QPushButton::clicked, this, [this] { BrowseFont(); });
    // The chosen colour lives in the box and is read back through Color() by Apply.
    connect(picFontColor, &ColorBox::clicked, this, [this] { modGlobal::ShowColorDialog(picFontColor); });

    auto* fontRow = new QHBoxLayout;
    fontRow->addWidget(txtFontName, 1);
    fontRow->addWidget(cmdBrowseFont);
    auto* sizeLabel = new QLabel(QStringLiteral("Size"), this);
    sizeLabel->setBuddy(txtFontSize);
    fontRow->addWidget(sizeLabel);
    fontRow->addWidget(txtFontSize);
    fontRow->addWidget(chkFontBold);
    fontRow->addWidget(picFontColor);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(chkLockSize);
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdApply);
    buttons->addWidget(cmdClose);
    auto* form = new QFormLayout(this);
    // Together with the fixed-size hint, this makes the dialog take exactly the size its contents
    // need.
    form->setSizeConstraint(QLayout::SetFixedSize);
    form->addRow(QStringLiteral("Font"), fontRow);
    form->addRow(txtText);
    form->addRow(buttons);
    // OK is neither default nor auto-default, so Enter never presses it and closes the dialog.
    cmdOK->setDefault(false);
    cmdOK->setAutoDefault(false);
}

void frmInfoText::Apply()
{
    // The target is whichever document window is active at the moment of the click, not the
    // dialog's parent. With no window or no mesh, nothing is stored and no step is recorded.
    frmPattern* w = frmPattern::ActiveDocumentWindow();
    const std::shared_ptr<clsMesh> mesh = w ? w->GetMeshEngine() : nullptr;
    if (!mesh)
        return;
    // A size that is not a number skips the store; the step is still added.
    if (std::optional<double> size = platform::ToDouble(txtFontSize->text())) {
        // The returned index is kept, so after the first Apply on a new text (index 0), later
        // Apply or OK clicks pass that index and edit the same text again.
        InfoTextIndex = mesh->InfoTextSet(w->CanvasSurface(), InfoTextIndex, X0, Y0, txtText->toPlainText(),
                                          txtFontName->text(), *size, chkFontBold->isChecked(), picFontColor->Color(),
                                          chkLockSize->isChecked());
    }
    // Recorded once per Apply whenever a mesh exists, even if the size did not parse.
    w->AddHistoryStep(QStringLiteral("Add/Edit Text"), QStringLiteral("InfoText"));
}

void frmInfoText::BrowseFont()
{
    // The dialog starts from the typed family name.
    QFont initial(txtFontName->text());
    // A size that is missing, not a number, zero or negative leaves the font's own size in place.
    if (const std::optional<double> size = platform::ToDouble(txtFontSize->text()); size && *size > 0)
        initial.setPointSizeF(*size);
    initial.setBold(chkFontBold->isChecked());
    const std::optional<QFont> font = platform::ChooseFont(this, initial);
    // If the dialog is cancelled, all three fields keep their text.
    if (!font)
        return;
    txtFontName->setText(font->family());
    // The point size is written back through NumberText as a float.
    txtFontSize->setText(platform::NumberText(float(font->pointSizeF())));
    chkFontBold->setChecked(font->bold());
}
