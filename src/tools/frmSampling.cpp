/*
 * Builds the "Sampler" tool window. Its public controls cover sampler points, radius, angle, start
 * angle, direction, a background colour with a picker, colour tolerance and a Sample button. The
 * point and colour-pick buttons switch modes through modUI, except while
 * modUI::UpdatingToolControls is set. Editing the radius and releasing the start-angle handle
 * redraw the active document window. StartSample maximises that window's sub-window, moves the
 * tool windows aside, runs the window's Sample, and then brings them back. Register adds the
 * window's factory to the tool-window registry under Sampler.
 */
#include "frmSampling.h"

#include "shell/ColorBox.h"
#include "shell/ToolModes.h"
#include "shell/frmPattern.h"
#include "shell/modGlobal.h"
#include "shell/modView.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

void RefreshActive()
{
    // Does nothing when no document window is active.
    if (frmPattern* w = frmPattern::ActiveDocumentWindow())
        w->RefreshWindow(true);
}

QSlider* Slider(QWidget* parent, const char* name, int minimum, int maximum, int page, int value)
{
    auto* s = new QSlider(Qt::Horizontal, parent);
    s->setObjectName(QString::fromLatin1(name));
    s->setRange(minimum, maximum);
    s->setSingleStep(1);
    s->setPageStep(page);
    // Every slider made here gets a tick every 45 steps, whatever its range.
    s->setTickInterval(45);
    s->setTickPosition(QSlider::TicksBelow);
    s->setValue(value);
    return s;
}

// A slider with its caption above and its end and middle marks below.
QWidget* SliderBlock(QWidget* parent, const QString& caption, QSlider* slider, const QStringList& marks)
{
    auto* block = new QWidget(parent);
    auto* grid = new QGridLayout(block);
    grid->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(caption, block);
    label->setBuddy(slider);
    slider->setAccessibleName(caption);
    // The caption and the slider span one column per mark. With three marks, the first sits at the
    // left, the middle one is centred and the last sits at the right. With two, they sit at the
    // two ends.
    grid->addWidget(label, 0, 0, 1, int(marks.size()));
    grid->addWidget(slider, 1, 0, 1, int(marks.size()));
    for (int i = 0; i < marks.size(); ++i) {
        auto* mark = new QLabel(marks[i], block);
        const Qt::Alignment a = i == 0 ? Qt::AlignLeft : (i + 1 == marks.size() ? Qt::AlignRight : Qt::AlignHCenter);
        mark->setAlignment(a);
        grid->addWidget(mark, 2, i);
    }
    return block;
}

QLineEdit* NumberBox(QWidget* parent, const char* name, const QString& text)
{
    auto* box = new QLineEdit(text, parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setAlignment(Qt::AlignRight);
    return box;
}

}  // namespace

frmSampling::frmSampling(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmSampling"));
    setWindowTitle(QStringLiteral("Sampler"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);

    // Taller than a short screen: the controls scroll there.
    auto* outer = modView::ScrollingLayout(this);
    auto* frame = new QGroupBox(QStringLiteral("Sampling Commands"), this);
    outer->addWidget(frame);
    auto* v = new QVBoxLayout(frame);

    auto* pointsRow = new QHBoxLayout;
    cmdPoints = new QPushButton(QStringLiteral("Define Points"), frame);
    cmdPoints->setObjectName(QStringLiteral("cmdPoints"));
    // Checkable, so the button shows whether point definition is on.
    cmdPoints->setCheckable(true);
    cmdDeleteUserPoints = new QToolButton(frame);
    cmdDeleteUserPoints->setObjectName(QStringLiteral("cmdDeleteUserPoints"));
    cmdDeleteUserPoints->setIcon(QIcon(QStringLiteral(":/shell/icons/RecycleBin.svg")));
    cmdDeleteUserPoints->setToolTip(QStringLiteral("Delete Sampler Points"));
    cmdDeleteUserPoints->setAccessibleName(cmdDeleteUserPoints->toolTip());
    pointsRow->addWidget(cmdPoints, 1);
    pointsRow->addWidget(cmdDeleteUserPoints);
    v->addLayout(pointsRow);

    auto* numbers = new QGridLayout;
    txtSampleRadius = NumberBox(frame, "txtSampleRadius", QStringLiteral("30"));
    txtSampleAngle = NumberBox(frame, "txtSampleAngle", QStringLiteral("1"));
    // Each number row gets a label tied to its box, an accessible name and select-all on focus.
    const auto numberRow = [&](int row, const QString& caption, QLineEdit* box) {
        auto* label = new QLabel(caption, frame);
        label->setBuddy(box);
        box->setAccessibleName(caption);
        numbers->addWidget(label, row, 0);
        numbers->addWidget(box, row, 1);
        modGlobal::SelectAllOnFocus(box);
    };
    numberRow(0, QStringLiteral("Sampler Radius (Pixel)"), txtSampleRadius);
    numberRow(1, QStringLiteral("Sampler Angle (Degrees)"), txtSampleAngle);
    v->addLayout(numbers);

    // From -180 to 180 degrees with a page step of 15, starting at -90.
    SliderStartAngle = Slider(frame, "SliderStartAngle", -180, 180, 15, -90);
    v->addWidget(SliderBlock(frame, QStringLiteral("Start Angle"), SliderStartAngle,
                             {QStringLiteral("-180°"), QStringLiteral("0°"), QStringLiteral("+180°")}));

    auto* direction = new QGroupBox(QStringLiteral("Direction"), frame);
    auto* d = new QHBoxLayout(direction);
    optCCW = new QRadioButton(QStringLiteral("CCW"), direction);
    optCCW->setObjectName(QStringLiteral("optCCW"));
    optCW = new QRadioButton(QStringLiteral("CW"), direction);
    optCW->setObjectName(QStringLiteral("optCW"));
    // The two radio buttons share the Direction group box, so they exclude each other, and CCW
    // starts selected.
    optCCW->setChecked(true);
    d->addWidget(optCCW);
    d->addWidget(optCW);
    v->addWidget(direction);

    auto* colourRow = new QHBoxLayout;
    auto* colourLabel = new QLabel(QStringLiteral("Background Color"), frame);
    picSampleColor = new ColorBox(frame);
    picSampleColor->setObjectName(QStringLiteral("picSampleColor"));
    picSampleColor->SetColor(0xFFFFFF);
    picSampleColor->setAccessibleName(QStringLiteral("Background Color"));
    picSampleColor->setMinimumSize(40, 22);
    cmdGetColor = new QToolButton(frame);
    cmdGetColor->setObjectName(QStringLiteral("cmdGetColor"));
    cmdGetColor->setCheckable(true);
    cmdGetColor->setIcon(QIcon(QStringLiteral(":/shell/icons/ColorPick.svg")));
    cmdGetColor->setToolTip(QStringLiteral("Pick Background Color"));
    cmdGetColor->setAccessibleName(cmdGetColor->toolTip());
    colourRow->addWidget(colourLabel);
    colourRow->addWidget(picSampleColor, 1);
    colourRow->addWidget(cmdGetColor);
    v->addLayout(colourRow);

    // Ranges over 0..255 with a page step of 5, starting at 50.
    SliderColorTolerance = Slider(frame, "SliderColorTolerance", 0, 255, 5, 50);
    v->addWidget(SliderBlock(frame, QStringLiteral("Color Tolerance"), SliderColorTolerance,
                             {QStringLiteral("Min"), QStringLiteral("Max")}));

    cmdSample = new QPushButton(QStringLiteral("Sample"), frame);
    cmdSample->setObjectName(QStringLiteral("cmdSample"));
    v->addWidget(cmdSample);

    connect(cmdPoints, &QPushButton::clicked, this, [] {
        // A click while modUI::UpdatingToolControls is set is ignored and does not toggle the
        // mode.
        if (!modUI::UpdatingToolControls)
            modUI::ToggleUserPoint();
    });
    connect(cmdGetColor, &QToolButton::clicked, this, [] {
        if (!modUI::UpdatingToolControls)
            modUI::ToggleColorPick();
    });
    connect(cmdDeleteUserPoints, &QToolButton::clicked, this, [] {
        if (frmPattern* w = frmPattern::ActiveDocumentWindow())
            w->DeleteUserPoints();
    });
    connect(picSampleColor, &ColorBox::clicked, this, [this] { modGlobal::ShowColorDialog(picSampleColor); });
    // Every keystroke in the radius box redraws the active window.
    connect(txtSampleRadius, &QLineEdit::textChanged, this, [] { RefreshActive(); });
    // Only releasing a dragged handle redraws. valueChanged is not connected, so keyboard or page
    // steps on the slider do not redraw.
    connect(SliderStartAngle, &QSlider::sliderReleased, this, [] { RefreshActive(); });
    connect(cmdSample, &QPushButton::clicked, this, [this] { StartSample(); });
}

void frmSampling::Register()
{
    // There is no once-guard here, so each call registers the factory again.
    modView::RegisterToolWindow(modView::ToolWindow::Sampler, [] { return new frmSampling; });
}

void frmSampling::StartSample()
{
    frmPattern* w = frmPattern::ActiveDocumentWindow();
    if (!w)
        return;
    // A busy window refuses the command, and nothing below runs.
    if (w->RefusedWhileBusy())
        return;
    // Maximised only if the window has an MDI sub-window.
    if (QMdiSubWindow* sub = w->SubWindow())
        sub->showMaximized();
    // The tool windows stay out of the traced picture and come back as
    // they were.
    modView::StepAsideToolWindows();
    w->Sample();
    modView::BringBackToolWindows();
}
