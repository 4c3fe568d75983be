// Scripted answers for message boxes and file dialogs. While one is alive,
// every message box must match the next expected text (a substring); an
// unexpected message fails the test and is answered with Cancel/No/OK.
#pragma once

#include "platform/Dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace testsupport {

// An unexpected message box, colour or font dialog fails the test.
inline void FailUnexpectedMessages()
{
    platform::SetMsgBoxHandler([](const platform::MsgCall& c) {
        ADD_FAILURE() << "unexpected message: " << c.Text.toStdString();
        return platform::MsgResult::Cancel;
    });
}
inline void FailUnexpectedColors()
{
    platform::SetColorDialogHandler([](const platform::ColorDialogCall&) {
        ADD_FAILURE() << "unexpected colour dialog";
        return std::optional<std::int32_t>();
    });
}
inline void FailUnexpectedFonts()
{
    platform::SetFontDialogHandler([](const platform::FontDialogCall&) {
        ADD_FAILURE() << "unexpected font dialog";
        return std::optional<QFont>();
    });
}

// While one is alive, message boxes, colour and file dialogs are the real
// ones; afterwards the unexpected ones fail the test again.
class RealDialogs {
public:
    RealDialogs()
    {
        platform::SetMsgBoxHandler({});
        platform::SetColorDialogHandler({});
        platform::SetFileDialogHandler({});
    }
    ~RealDialogs()
    {
        FailUnexpectedMessages();
        FailUnexpectedColors();
    }
    RealDialogs(const RealDialogs&) = delete;
    RealDialogs& operator=(const RealDialogs&) = delete;
};

// Runs the gesture, which returns once the dialogs it opens have closed, and
// the bodies in turn, each on the next modal dialog that comes up other than
// `below`: one after another closed, or one over another. A dialog a body
// leaves open is rejected. Returns how many bodies ran.
inline int WhileModals(const std::function<void()>& gesture, const QList<std::function<void(QWidget*)>>& bodies,
                       const QWidget* below = nullptr)
{
    int ran = 0;
    QPointer<QWidget> last;
    QTimer poll;
    poll.setInterval(0);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* d = QApplication::activeModalWidget();
        if (!d || d == below || d == last)
            return;
        last = d;
        if (++ran == bodies.size())
            poll.stop();
        const QPointer<QWidget> dialog(d);
        bodies[ran - 1](d);
        if (dialog && dialog->isVisible())
            qobject_cast<QDialog*>(dialog.data())->reject();
    });
    poll.start();
    gesture();
    return ran;
}

// Runs the gesture, which returns once the dialog it opens has closed, and
// the body on that dialog once it is up: the first modal dialog other than
// `below`. A dialog the body leaves open is rejected. Returns whether the
// body ran.
inline bool WhileModal(const std::function<void()>& gesture, const std::function<void(QWidget*)>& body,
                       const QWidget* below = nullptr)
{
    return WhileModals(gesture, {body}, below) == 1;
}

using DialogGesture = std::function<void(QWidget*)>;
// Opens the dialogs one on the other, each by its gesture, which gets the
// dialog below; `up` runs on each as it comes up, the body on them all,
// bottom first, then `close` closes them from the top. Returns whether the
// body ran.
inline bool WithDialogs(const QList<DialogGesture>& gestures, const std::function<void(const QList<QWidget*>&)>& body,
                        const DialogGesture& up, const DialogGesture& close, const QList<QWidget*>& open = {})
{
    if (open.size() == gestures.size()) {
        body(open);
        return true;
    }
    QWidget* below = open.isEmpty() ? nullptr : open.last();
    bool ran = false;
    WhileModal([&] { gestures[open.size()](below); }, [&](QWidget* d) {
        up(d);
        ran = WithDialogs(gestures, body, up, close, QList<QWidget*>(open) << d);
        close(d);
    }, below);
    return ran;
}

class ScriptedMessages {
public:
    struct Expect {
        QString TextPart;
        platform::MsgResult Answer = platform::MsgResult::OK;
    };
    ScriptedMessages(std::initializer_list<Expect> script = {}) : m_script(script)
    {
        platform::SetMsgBoxHandler([this](const platform::MsgCall& c) { return Answer(c); });
    }
    ~ScriptedMessages()
    {
        FailUnexpectedMessages();
        EXPECT_TRUE(m_script.isEmpty()) << "expected message not shown: "
                                        << (m_script.isEmpty() ? "" : m_script.first().TextPart.toStdString());
    }
    void Add(const QString& part, platform::MsgResult answer) { m_script.append({part, answer}); }
    const QList<platform::MsgCall>& Shown() const { return m_shown; }

private:
    platform::MsgResult Answer(const platform::MsgCall& c)
    {
        m_shown.append(c);
        if (m_script.isEmpty() || !c.Text.contains(m_script.first().TextPart)) {
            ADD_FAILURE() << "unexpected message: " << c.Text.toStdString();
            return c.Buttons == platform::MsgButtons::YesNo ? platform::MsgResult::No
                 : c.Buttons == platform::MsgButtons::OK    ? platform::MsgResult::OK
                                                            : platform::MsgResult::Cancel;
        }
        return m_script.takeFirst().Answer;
    }
    QList<Expect> m_script;
    QList<platform::MsgCall> m_shown;
};

// Answers every file dialog with the queued paths in order ("" = cancel).
class ScriptedFiles {
public:
    ScriptedFiles(std::initializer_list<QString> paths = {}) : m_paths(paths)
    {
        platform::SetFileDialogHandler([this](const platform::FileDialogCall& c) {
            m_calls.append(c);
            if (m_paths.isEmpty()) {
                ADD_FAILURE() << "unexpected file dialog: " << c.Caption.toStdString();
                return QString();
            }
            return m_paths.takeFirst();
        });
    }
    ~ScriptedFiles() { platform::SetFileDialogHandler({}); }
    void Add(const QString& p) { m_paths.append(p); }
    const QList<platform::FileDialogCall>& Calls() const { return m_calls; }

private:
    QList<QString> m_paths;
    QList<platform::FileDialogCall> m_calls;
};

// Answers every colour dialog with the queued colours in order (nullopt =
// cancel); afterwards an unexpected colour dialog fails the test.
class ScriptedColors {
public:
    ScriptedColors(std::initializer_list<std::optional<std::int32_t>> answers = {}) : m_answers(answers)
    {
        platform::SetColorDialogHandler([this](const platform::ColorDialogCall& c) {
            m_calls.append(c);
            if (m_answers.isEmpty()) {
                ADD_FAILURE() << "unexpected colour dialog";
                return std::optional<std::int32_t>();
            }
            return m_answers.takeFirst();
        });
    }
    ~ScriptedColors()
    {
        FailUnexpectedColors();
        EXPECT_TRUE(m_answers.isEmpty()) << "expected colour dialog not shown";
    }
    const QList<platform::ColorDialogCall>& Calls() const { return m_calls; }

private:
    QList<std::optional<std::int32_t>> m_answers;
    QList<platform::ColorDialogCall> m_calls;
};

}  // namespace testsupport
