/*
 * Builds the settings dialog from the CORVANE_SETTINGS table, where each row names a global, its
 * tab, its kind of control and the member that holds the control. The same table is expanded four
 * times: the constructor makes each control with Shown<C>::Make, Prepare fills it from its global
 * with Show, and StoreValues first checks every control with Accepts and only then writes each
 * through its Save function. Shown<C> picks the overloads by value type: a double global and a
 * whole-number global get different Show and Store. g_current makes the newest dialog reachable
 * through Current. An event filter on the dialog and its children turns Enter into OK.
 */
#include "frmSettings.h"

#include "ColorBox.h"
#include "modGlobal.h"
#include "modSettings.h"
#include "modView.h"
#include "platform/Dialogs.h"
#include "platform/KeyCodes.h"
#include "platform/NumberText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
frmSettings* g_current = nullptr;

// Each tab is a page holding one group box with a grid layout; Row and the check box's Make cast
// the frame's layout to that grid, so frames come only from here.
QGroupBox* Frame(QTabWidget* tabs, const char* name, const QString& caption)
{
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    auto* box = new QGroupBox(caption);
    box->setObjectName(QString::fromLatin1(name));
    v->addWidget(box);
    tabs->addTab(page, caption);
    new QGridLayout(box);
    return box;
}

// A label and its control on the next row of the frame; the control takes
// its accessible name from the label.
template <class W>
W* Row(QGroupBox* frame, const QString& label, const char* name, W* control)
{
    auto* grid = static_cast<QGridLayout*>(frame->layout());
    // Each call adds to the grid's next row, so controls appear in table order.
    const int row = grid->rowCount();
    auto* l = new QLabel(label);
    // The buddy lets the label's mnemonic move the focus to the control.
    l->setBuddy(control);
    control->setObjectName(QString::fromLatin1(name));
    control->setAccessibleName(label);
    grid->addWidget(l, row, 0);
    grid->addWidget(control, row, 1, Qt::AlignLeft);
    return control;
}

QLineEdit* NumberBox()
{
    auto* t = new QLineEdit;
    t->setAlignment(Qt::AlignRight);
    // Right-aligned and 80 pixels wide, the same for number and percentage boxes.
    t->setFixedWidth(80);
    return t;
}

QComboBox* ListBox()
{
    auto* c = new QComboBox;
    c->setEditable(true);
    // Text can be typed, but Enter never adds it to the choices.
    c->setInsertPolicy(QComboBox::NoInsert);
    return c;
}

using modSettings::Control;
using modSettings::Setting;

// How each kind of control is made, filled from its global and stored.
template <Control C>
struct Shown;

template <>
struct Shown<Control::ColourBox> {
    static ColorBox* Make(QGroupBox* frame, const QString& label, const char* name, QObject* dialog)
    {
        auto* box = Row(frame, label, name, new ColorBox);
        // The dialog is the connection's context, so the click handler goes away with it.
        QObject::connect(box, &ColorBox::clicked, dialog, [box] { modGlobal::ShowColorDialog(box); });
        return box;
    }
    static void Show(ColorBox* box, std::int32_t value, const Setting&) { box->SetColor(value); }
    static void Store(ColorBox* box, void (*save)(std::int32_t)) { save(box->Color()); }
};

template <>
struct Shown<Control::List> {
    static QComboBox* Make(QGroupBox* frame, const QString& label, const char* name, QObject*)
    {
        return Row(frame, label, name, ListBox());
    }
    static void Show(QComboBox* list, const QString& value, const Setting& row)
    {
        // Choices are refilled from the row on every Show, then the value is set as the list's
        // text.
        list->clear();
        list->addItems(row.Choices);
        modGlobal::SetListText(list, value);
    }
    static void Store(QComboBox* list, void (*save)(const QString&)) { save(list->currentText()); }
};

// A number as its text; selects its whole text when it gets the focus.
template <>
struct Shown<Control::NumberBox> {
    static QLineEdit* Make(QGroupBox* frame, const QString& label, const char* name, QObject*)
    {
        QLineEdit* box = Row(frame, label, name, NumberBox());
        modGlobal::SelectAllOnFocus(box);
        return box;
    }
    static void Show(QLineEdit* box, double value, const Setting&) { box->setText(platform::NumberText(value)); }
    static void Show(QLineEdit* box, std::int32_t value, const Setting&) { box->setText(QString::number(value)); }
    // Text that does not convert is skipped and the global keeps its value; the overload is chosen
    // by the Save function's type.
    static void Store(QLineEdit* box, void (*save)(double))
    {
        if (const auto v = platform::ToDouble(box->text()))
            save(*v);
    }
    static void Store(QLineEdit* box, void (*save)(std::int32_t))
    {
        if (const auto v = platform::ToLong(box->text()))
            save(*v);
    }
};

// A factor shown as a percentage ("400%"); typed with or without "%".
template <>
struct Shown<Control::PercentBox> {
    static QLineEdit* Make(QGroupBox* frame, const QString& label, const char* name, QObject*)
    {
        return Row(frame, label, name, NumberBox());
    }
    static void Show(QLineEdit* box, double value, const Setting&)
    {
        // A factor of 4 shows as "400%", 0.5 as "50%".
        box->setText(platform::NumberText(value * 100) + QLatin1Char('%'));
    }
    static void Store(QLineEdit* box, void (*save)(double))
    {
        // Every "%" is removed from a copy of the text before it converts; text that still does
        // not convert leaves the global unchanged.
        if (const auto v = platform::ToDouble(QString(box->text()).remove(QLatin1Char('%'))))
            save(*v);
    }
};

// Milliseconds between redraws: "Slow" (250) at the left end, "Fast" (0)
// at the right.
template <>
struct Shown<Control::SpeedSlider> {
    static QSlider* Make(QGroupBox* frame, const QString& label, const char* name, QObject*)
    {
        auto* speed = new QWidget;
        auto* sv = new QGridLayout(speed);
        sv->setContentsMargins(0, 0, 0, 0);
        auto* slider = new QSlider(Qt::Horizontal);
        // The default position of 50 is replaced by Show.
        slider->setRange(0, 250);
        slider->setSingleStep(5);
        slider->setPageStep(50);
        slider->setTickInterval(10);
        slider->setTickPosition(QSlider::TicksBelow);
        slider->setValue(50);
        slider->setMinimumWidth(200);
        sv->addWidget(slider, 0, 0, 1, 2);
        sv->addWidget(new QLabel(QStringLiteral("Slow")), 1, 0, Qt::AlignLeft);
        sv->addWidget(new QLabel(QStringLiteral("Fast")), 1, 1, Qt::AlignRight);
        // The row's name and label go to the wrapper; the slider is named afterwards so it keeps
        // the setting's own name and label.
        Row(frame, label, "SpeedControls", speed);
        slider->setObjectName(QString::fromLatin1(name));
        slider->setAccessibleName(label);
        return slider;
    }
    // Reverses the scale, position = 250 - value: 50 ms sits at 200 and 0 ms at the right end.
    // Show and Store both apply it, so a value comes back unchanged.
    static int Mirrored(const QSlider* slider, int value) { return slider->maximum() + slider->minimum() - value; }
    static void Show(QSlider* slider, std::int32_t value, const Setting&)
    {
        slider->setValue(Mirrored(slider, value));
    }
    static void Store(QSlider* slider, void (*save)(std::int32_t)) { save(Mirrored(slider, slider->value())); }
};

// A typed whole number the row cannot use is refused as a number out of
// range; a text that is no number is left to the store as before.
bool Accepts(QLineEdit* box, const Setting& row)
{
    // Only boxes bound to a whole-number global are checked.
    if (!std::holds_alternative<std::int32_t*>(row.Global))
        return true;
    const auto value = platform::ToLong(box->text());
    const modSettings::Bounds range = modSettings::Range(row.Type);
    // With a range of 1 to 100, "250" is refused, "40" passes and "abc" passes here, then Store
    // skips it.
    if (!value || (*value >= range.Least && *value <= range.Most))
        return true;
    // Refusal shows the row's range and default through the validator; StoreValues then returns
    // before anything is written.
    modGlobal::ValidateNumericTextBox(box, std::get<std::int32_t>(row.Default), range.Least, range.Most);
    return false;
}
// The other controls are stored as they stand (a word typed into a list as
// typed: loading gives the default for one the program does not know).
bool Accepts(QWidget*, const Setting&) { return true; }

// 0 or 1; the label is the box's own text.
template <>
struct Shown<Control::CheckBox> {
    static QCheckBox* Make(QGroupBox* frame, const QString& label, const char* name, QObject*)
    {
        auto* grid = static_cast<QGridLayout*>(frame->layout());
        auto* box = new QCheckBox(label);
        box->setObjectName(QString::fromLatin1(name));
        // The box spans both columns and carries its own label.
        grid->addWidget(box, grid->rowCount(), 0, 1, 2);
        return box;
    }
    static void Show(QCheckBox* box, std::int32_t value, const Setting&) { box->setChecked(value != 0); }
    static void Store(QCheckBox* box, void (*save)(std::int32_t)) { save(box->isChecked() ? 1 : 0); }
};
}  // namespace

frmSettings::frmSettings(QWidget* parent) : QDialog(parent, Qt::MSWindowsFixedSizeDialogHint)
{
    // The newest dialog becomes Current; the destructor clears it only while it still points here.
    g_current = this;
    setObjectName(QStringLiteral("frmSettings"));
    setWindowTitle(QStringLiteral("Settings"));
    platform::ModalTitleBar(this);

    TabStrip = new QTabWidget;
    TabStrip->setObjectName(QStringLiteral("TabStrip"));
    TabStrip->setAccessibleName(QStringLiteral("Settings"));

    FrameColorSettings = Frame(TabStrip, "FrameColorSettings", QStringLiteral("Color Settings"));
    FrameRulerSettings = Frame(TabStrip, "FrameRulerSettings", QStringLiteral("Rulers and Guides"));
    frameDisplay = Frame(TabStrip, "frameDisplay", QStringLiteral("Display Settings"));
    QGroupBox* const tabs[] = {FrameColorSettings, FrameRulerSettings, frameDisplay};
#define CORVANE_SETTING_MAKE(Name, Group, K, Value, Tab, C, Object, Label, ...) \
    static_assert(Tab >= 1 && Tab <= 3);                                       \
    Object = Shown<Control::C>::Make(tabs[Tab - 1], QStringLiteral(Label), #Object, this);
    CORVANE_SETTINGS(CORVANE_SETTING_MAKE)
#undef CORVANE_SETTING_MAKE

    auto* displayGrid = static_cast<QGridLayout*>(frameDisplay->layout());
    // No DirectX diagnostic tool exists on this platform.
    cmdDXDiag = new QPushButton(QStringLiteral("DirectX Diagnostic Tool"));
    cmdDXDiag->setObjectName(QStringLiteral("cmdDXDiag"));
    // The button is shown, but stays disabled.
    cmdDXDiag->setEnabled(false);
    cmdDXDiag->setToolTip(QStringLiteral("Not available on this system"));
    connect(cmdDXDiag, &QPushButton::clicked, this, [] { modGlobal::RunDirectXDiagnostics(); });
    displayGrid->addWidget(cmdDXDiag, displayGrid->rowCount(), 0, 1, 2, Qt::AlignLeft);

    CmdOK = new QPushButton(QStringLiteral("&OK"));
    CmdOK->setObjectName(QStringLiteral("CmdOK"));
    cmdSave = new QPushButton(QStringLiteral("&Apply"));
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdClose = new QPushButton(QStringLiteral("&Cancel"));
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    for (QPushButton* b : {CmdOK, cmdSave, cmdClose})
        b->setAutoDefault(false);
    connect(CmdOK, &QPushButton::clicked, this, &frmSettings::OK);
    // Apply runs ApplySettings and leaves the dialog open; Cancel rejects it with nothing stored.
    connect(cmdSave, &QPushButton::clicked, this, [] { modSettings::ApplySettings(); });
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(CmdOK);
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdClose);
    auto* v = new QVBoxLayout(this);
    v->addWidget(TabStrip);
    v->addLayout(buttons);
    // The dialog's size follows its layout and cannot be changed by the user.
    v->setSizeConstraint(QLayout::SetFixedSize);

    // Key preview: the dialog sees every key before the focused control.
    installEventFilter(this);
    // Only children that exist at this point are filtered.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

frmSettings::~frmSettings()
{
    if (g_current == this)
        g_current = nullptr;
}

frmSettings* frmSettings::Current() { return g_current; }

void frmSettings::Prepare(const QString& action)
{
#define CORVANE_SETTING_SHOW(Name, Group, K, Value, Tab, C, Object, ...) \
    Shown<Control::C>::Show(Object, modSettings::Name, modSettings::Row(modSettings::Id::Name));
    CORVANE_SETTINGS(CORVANE_SETTING_SHOW)
#undef CORVANE_SETTING_SHOW

    int tab = 0;
    // The colour tab is shown for any other action.
    if (action == QLatin1String("ActionSetRulerOptions"))
        tab = 1;
    else if (action == QLatin1String("ActionSetDisplayOptions"))
        tab = 2;
    TabStrip->setCurrentIndex(tab);
    // The size is settled before the dialog is placed at the pointer, which uses it.
    adjustSize();
    modView::PlaceFormAtCursor(this);
}

bool frmSettings::StoreValues()
{
#define CORVANE_SETTING_CHECK(Name, Group, K, Value, Tab, C, Object, ...) \
    if (!Accepts(Object, modSettings::Row(modSettings::Id::Name)))        \
        return false;
    // Every control is checked before any is stored, so a refusal leaves the store unchanged.
    CORVANE_SETTINGS(CORVANE_SETTING_CHECK)
#undef CORVANE_SETTING_CHECK
#define CORVANE_SETTING_STORE(Name, Group, K, Value, Tab, C, Object, ...) \
    Shown<Control::C>::Store(Object, &modSettings::Save##Name);
    CORVANE_SETTINGS(CORVANE_SETTING_STORE)
#undef CORVANE_SETTING_STORE
    return true;
}

void frmSettings::OK()
{
    // The dialog closes only when ApplySettings reports success; otherwise it stays open with the
    // typed values.
    if (modSettings::ApplySettings())
        accept();
}

bool frmSettings::KeyWindow(int keyCode, Qt::KeyboardModifiers)
{
    // Modifiers are ignored: Shift+Enter confirms as well.
    if (keyCode != KeyCode::Enter)
        return false;
    OK();
    return true;
}

bool frmSettings::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate)
        modWindowState::SetTopMostWindow(this, true);
    return QDialog::event(e);
}

bool frmSettings::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        // Return and keypad Enter both confirm, and the key is consumed, so the focused control
        // never gets it.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) &&
            KeyWindow(KeyCode::Enter, static_cast<QKeyEvent*>(e)->modifiers()))
            return true;
    }
    return QDialog::eventFilter(watched, e);
}
