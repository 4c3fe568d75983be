#include "modGlobal.h"

#include "ColorBox.h"
#include "MessageLog.h"
#include "Toolbar.h"
#include "frmSplash.h"
#include "frmmain.h"
#include "modProgress.h"
#include "modSettings.h"
#include "platform/AppInfo.h"
#include "platform/Dialogs.h"
#include "platform/FileViewers.h"
#include "platform/NumberText.h"
#include "platform/Numeric.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QLocale>
#include <QTimer>
#include <QUrl>
#include <cmath>

namespace modGlobal {

std::int32_t UserPointSize = 0;
std::int32_t UserPointColor = 0;
bool UserPointLabelled = false;
std::int32_t SymmetryLineSize = 0;
std::int32_t SymmetryLineColor = 0;
bool SymmetryLineLabelled = false;
std::int32_t SamplerTraceSize = 0;
std::int32_t SamplerTraceColor = 0;

namespace {
std::function<void()>& QuitHandler()
{
    static std::function<void()> h;
    return h;
}

// Selects the box's whole text when the focus comes to it from elsewhere,
// and nothing when the focus only comes back: from a popup of the box (its
// context menu, a completion list, a drop-down), or with its window active
// again after the user was in another window meanwhile. A window hidden and
// shown again opens anew.
class SelectAllFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        // A box being destroyed is a plain widget by now, and is hidden.
        auto* box = qobject_cast<QLineEdit*>(watched);
        if (!box)
            return false;
        switch (e->type()) {
        case QEvent::FocusOut:
            m_away = static_cast<QFocusEvent*>(e)->reason() == Qt::ActiveWindowFocusReason && box->isVisible();
            break;
        case QEvent::Hide:
            // Minimised is not hidden: the window comes back as it was.
            if (!e->spontaneous())
                m_away = false;
            break;
        case QEvent::FocusIn: {
            const Qt::FocusReason why = static_cast<QFocusEvent*>(e)->reason();
            const bool back = why == Qt::PopupFocusReason || (why == Qt::ActiveWindowFocusReason && m_away);
            m_away = false;
            if (back)
                break;
            // After the click that gave the focus has placed the caret; a
            // key typed meanwhile is kept as typed, not selected.
            QTimer::singleShot(0, box, [box, text = box->text()] {
                if (box->text() == text)
                    SelectAllText(box);
            });
            break;
        }
        default:
            break;
        }
        return false;
    }

private:
    bool m_away = false;
};
}  // namespace

void SetStyleValues()
{
    UserPointSize = 3;
    UserPointColor = 255;
    UserPointLabelled = true;
    SymmetryLineSize = 1;
    SymmetryLineColor = 255;
    SymmetryLineLabelled = true;
    SamplerTraceSize = 3;
    SamplerTraceColor = 65280;
}

void Main()
{
    {
        frmSplash splash;
        splash.exec();
    }
    StartMainFrame();
}

void StartMainFrame()
{
    auto* frame = new frmmain;
    frame->ShowAtStart();
    SetStyleValues();
    modSettings::LoadSettings();
    modUI::UpdateToolbarButtons(nullptr);
    modUI::AddMessage(QStringLiteral("Application Ready"));
}

QString GetColorSwatchText() { return QString(10, QChar(2)); }

void ValidateNumericTextBox(QLineEdit* box, double Default, double Minimum, double Maximum)
{
    if (!box)
        return;
    bool ok = false;
    const double v = QLocale().toDouble(box->text(), &ok);
    if (ok && std::isfinite(v) && v >= Minimum && v <= Maximum)
        return;
    const auto round4 = [](double x) { return platform::RoundHalfEven(x * 10000.0) / 10000.0; };
    platform::MsgBox(QStringLiteral("Enter a Numeric Value between ") + platform::NumberText(round4(Minimum)) +
                         QStringLiteral(" and ") + platform::NumberText(round4(Maximum)),
                     platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
    box->setFocus();
    box->setText(platform::NumberText(Default));
    SelectAllText(box);
}

void RunDirectXDiagnostics() {}

QString ZeroPad4(const QString& text)
{
    return text.size() >= 4 ? text : QString(4 - text.size(), QLatin1Char('0')) + text;
}

QString PadRight(const QString& text, std::int32_t TotalLength, const QString& pad)
{
    const qint64 times = qint64(TotalLength) - text.size();
    return times <= 0 ? text : text + pad.repeated(times);
}

void ShellOpenFile(const QString& file)
{
    if (!file.isEmpty())
        QDesktopServices::openUrl(QUrl::fromLocalFile(file));
}

void QuitApplication()
{
    modProgress::RequestQuit();
    if (QuitHandler())
        QuitHandler()();
    else
        QCoreApplication::exit(0);
}

void SetQuitHandler(std::function<void()> handler) { QuitHandler() = std::move(handler); }

void ShowColorDialog(ColorBox* box)
{
    if (!box)
        return;
    if (const auto c = platform::ChooseColor(box->window(), box->Color()))
        box->SetColor(*c);
}

bool BrowseImageFile(QLineEdit* box)
{
    if (!box)
        return false;
    const QString file = platform::GetOpenFileName(box->window(), QString(),
                                                   QStringLiteral("Image Files | *.bmp; *.jpg; *.gif"));
    if (file.isEmpty())
        return false;
    box->setText(file);
    return true;
}

void SelectAllText(QLineEdit* box)
{
    if (box)
        box->setSelection(0, int(box->text().size()));
}

void SelectAllOnFocus(QLineEdit* box)
{
    if (box)
        box->installEventFilter(new SelectAllFilter(box));
}

void SetListText(QComboBox* list, const QString& text)
{
    if (!list)
        return;
    list->setCurrentIndex(list->findText(text));
    if (list->isEditable())
        list->setEditText(text);
}

void OpenUserManual()
{
    platform::ShowHelpFile(frmmain::Instance(), platform::AppFolder() + QStringLiteral("/Help/CorvaneUserManual.html"));
}

}  // namespace modGlobal
