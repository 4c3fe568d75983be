#include "modGlobal.h"

#include "ColorBox.h"
#include "MessageLog.h"
#include "Toolbar.h"
#include "frmSplash.h"
#include "frmmain.h"
#include "modProgress.h"
#include "modSettings.h"
#include "modView.h"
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
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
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

// A key that only modifies the next one types nothing by itself.
bool IsModifierKey(int key)
{
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_Mode_switch:
        return true;
    default:
        return false;
    }
}

// Selects the box's whole text when the focus comes to it from elsewhere,
// and nothing when the focus only comes back: from a popup of the box (its
// context menu, a completion list, a drop-down), or with its window active
// again after the user was in another window meanwhile or the program had
// put the window aside. Tab, Shift+Tab and a shortcut select through Qt
// itself. A window closed and shown again opens anew: its first click into
// the box selects, though the box kept the focus. Nothing selects over a
// key that reached the box after the focus came or after the click.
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
        case QEvent::KeyPress:
            if (!IsModifierKey(static_cast<QKeyEvent*>(e)->key()))
                Input();
            break;
        case QEvent::InputMethod: {
            const auto* im = static_cast<QInputMethodEvent*>(e);
            if (!im->commitString().isEmpty() || !im->preeditString().isEmpty())
                Input();
            break;
        }
        case QEvent::FocusOut:
            // A window put aside loses the focus once it is hidden already.
            m_away = static_cast<QFocusEvent*>(e)->reason() == Qt::ActiveWindowFocusReason &&
                     (box->isVisible() || modView::IsPutAside(box->window()));
            break;
        case QEvent::Hide:
            // Minimised is not hidden: the window comes back as it was, as
            // it does from the program's putting it aside.
            if (!e->spontaneous() && !modView::IsPutAside(box->window())) {
                m_away = false;
                m_closed = true;
            }
            break;
        case QEvent::Show:
            if (!e->spontaneous() && m_closed) {
                m_closed = false;
                m_unclicked = true;
            }
            break;
        case QEvent::FocusIn: {
            const Qt::FocusReason why = static_cast<QFocusEvent*>(e)->reason();
            const bool back = why == Qt::PopupFocusReason || (why == Qt::ActiveWindowFocusReason && m_away);
            m_away = false;
            const bool selectedByQt =
                why == Qt::TabFocusReason || why == Qt::BacktabFocusReason || why == Qt::ShortcutFocusReason;
            if (!back && !selectedByQt)
                SelectLater(box);
            break;
        }
        case QEvent::MouseButtonPress:
            // Whether the box has the focus already or gets it now.
            if (m_unclicked && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
                m_unclicked = false;
                SelectLater(box);
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    void Input()
    {
        ++m_inputs;
        m_unclicked = false;
    }
    // After the click that gave the focus has placed the caret, unless a
    // key reached the box meanwhile.
    void SelectLater(QLineEdit* box)
    {
        QTimer::singleShot(0, this, [this, box, inputs = m_inputs] {
            if (m_inputs == inputs)
                SelectAllText(box);
        });
    }

    bool m_away = false;       // the focus left with its window inactive
    bool m_closed = true;      // hidden, to be opened anew
    bool m_unclicked = false;  // opened anew, not clicked or typed into yet
    quint64 m_inputs = 0;      // keys and input method texts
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
