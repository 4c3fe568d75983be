// The main frame: a multiple-document window holding the document windows,
// the toolbar, the message log and the progress strip.
#pragma once

#include <QMainWindow>
#include <QMap>

class IDocumentWindow;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QToolBar;

class frmmain : public QMainWindow {
    Q_OBJECT
public:
    explicit frmmain(QWidget* parent = nullptr);
    ~frmmain() override;

    // The one frame, or nullptr.
    static frmmain* Instance();

    // Maximised on the screen.
    void ShowAtStart();

    QMdiArea* MdiArea() const { return m_mdi; }
    // Shows a document window (a QWidget that is an IDocumentWindow).
    QMdiSubWindow* AddDocumentWindow(QWidget* window);
    QList<IDocumentWindow*> DocumentWindows() const;

    QToolBar* Toolbar() const { return m_toolbar; }
    QAction* ToolbarButton(const QString& key) const { return m_buttons.value(key); }
    const QMap<QString, QAction*>& ToolbarButtons() const { return m_buttons; }

    QPlainTextEdit* Messages() const { return m_messages; }
    // The log's text, lines separated by CR LF.
    const QString& MessagesText() const { return m_log; }
    // Appends a line to the log. A held line is in the log's text at once
    // but reaches the widget with the next line not held, the next
    // ShowHeldMessages or when events next run: one widget update for many
    // progress lines.
    void AppendMessage(const QString& message, bool hold = false);
    // Shows the held lines in the widget.
    void ShowHeldMessages();

    QWidget* ProgressFrame() const { return m_frameProgress; }
    QProgressBar* ProgressBar() const { return m_progressBar; }
    QPushButton* CancelProgressButton() const { return m_cmdCancelProgress; }

    // File > New and File > Open, also the toolbar's New and Open.
    static void FileNew();
    static void FileOpen();

    // A document window's long operation has ended. A close waiting for it
    // goes on from the event loop once no operation runs.
    void OperationEnded();

signals:
    // A line was appended to the log (held or not).
    void MessageAdded(const QString& message);

protected:
    bool event(QEvent* e) override;
    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void BuildMenus();
    void BuildToolbar();
    void BuildStatusStrip();
    void ShowMenus();
    bool OperationRunning() const;

    QMdiArea* m_mdi = nullptr;
    // The quit was answered Yes while an operation ran: the close goes on,
    // without asking again, once it has ended.
    bool m_quitConfirmed = false;
    QToolBar* m_toolbar = nullptr;
    QMap<QString, QAction*> m_buttons;
    QList<QMenu*> m_ownMenus;
    QPlainTextEdit* m_messages = nullptr;
    QString m_log;
    // Lines not yet in the widget, joined by LF; m_heldReplace when the
    // widget's text is to be replaced by them (the log was emptied).
    QString m_held;
    bool m_holding = false;
    bool m_heldReplace = false;
    QWidget* m_frameProgress = nullptr;
    QProgressBar* m_progressBar = nullptr;
    QPushButton* m_cmdCancelProgress = nullptr;
};
