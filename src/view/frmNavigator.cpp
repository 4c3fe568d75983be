/*
 * Builds the navigator tool window: a thumbnail picture box above a frame holding a zoom percent
 * box and a slider, all placed from twip constants turned into pixels by the screen DPI.
 * modNavigator draws the thumbnail and makes every zoom and scroll change on the active document
 * window. This file forwards to it left-button drags and releases on the thumbnail, a typed
 * percent and each applied slider value, and asks it to redraw on activation and resize.
 * ShowNothing blanks the window when there is no document window.
 */
#include "frmNavigator.h"

#include "CanvasWindow.h"
#include "modNavigator.h"
#include "model/DrawingServices.h"
#include "platform/Colour.h"
#include "platform/Numeric.h"
#include "platform/PictureBox.h"
#include "shell/modGlobal.h"

#include <QEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <cmath>

namespace {

// Design places and sizes, twips.
constexpr double FormWidth = 5160, FormHeight = 4470;
constexpr double FrameHeight = 735;
constexpr double FrameRightMargin = 150, FrameBottomMargin = 500;
constexpr double TextLeft = 120, TextTop = 240, TextWidth = 1095, TextHeight = 285;
constexpr double SliderLeft = 1440, SliderTop = 120, SliderHeight = 495;
constexpr int MinimumWidth = 320, MinimumHeight = 240;  // pixels

int Whole(double v) { return int(platform::RoundHalfEven(v)); }

ICanvasWindow* Active() { return ICanvasWindow::Active(); }

}  // namespace

// The base class moves the value first, so OnApply sees the new value; any key press applies it,
// even one that moves nothing.
void NavigatorSlider::keyPressEvent(QKeyEvent* e)
{
    QSlider::keyPressEvent(e);
    if (OnApply)
        OnApply();
}

void NavigatorSlider::mouseReleaseEvent(QMouseEvent* e)
{
    QSlider::mouseReleaseEvent(e);
    if (OnApply)
        OnApply();
}

// At 96 DPI, FormWidth of 5160 twips gives 344 pixels and FormHeight of 4470 gives 298.
double frmNavigator::Pixels(double Twips) { return Twips * modDrawing::GetScreenDPI() / 1440; }

QSize frmNavigator::DefaultSize() { return {Whole(Pixels(FormWidth)), Whole(Pixels(FormHeight))}; }

QSize frmNavigator::MinimumSize() { return {MinimumWidth, MinimumHeight}; }

frmNavigator::frmNavigator(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmNavigator"));
    setWindowTitle(QStringLiteral("Navigator"));

    picNavigator = new platform::PictureBox(this);
    picNavigator->setObjectName(QStringLiteral("picNavigator"));
    picNavigator->setAccessibleName(QStringLiteral("Navigator Thumbnail"));
    // The thumbnail keeps this fixed place; LayOut moves only the frame and the slider.
    picNavigator->setGeometry(Whole(Pixels(120)), Whole(Pixels(120)), Whole(Pixels(4935)), Whole(Pixels(3495)));
    picNavigator->installEventFilter(this);

    frameOptions = new QGroupBox(this);
    frameOptions->setObjectName(QStringLiteral("frameOptions"));
    frameOptions->setAccessibleName(QStringLiteral("Zoom"));

    // A bare percent sign is the no-zoom text, the same text ShowNothing writes.
    txtZoomValue = new QLineEdit(QStringLiteral("%"), frameOptions);
    txtZoomValue->setObjectName(QStringLiteral("txtZoomValue"));
    txtZoomValue->setAccessibleName(QStringLiteral("Zoom Percent"));
    txtZoomValue->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtZoomValue->setGeometry(Whole(Pixels(TextLeft)), Whole(Pixels(TextTop)), Whole(Pixels(TextWidth)),
                              Whole(Pixels(TextHeight)));
    modGlobal::SelectAllOnFocus(txtZoomValue);
    connect(txtZoomValue, &QLineEdit::returnPressed, this, [this] { ZoomValueEntered(); });

    SliderZoom = new NavigatorSlider(Qt::Horizontal, frameOptions);
    SliderZoom->setObjectName(QStringLiteral("SliderZoom"));
    SliderZoom->setAccessibleName(QStringLiteral("Zoom Slider"));
    // Values run from 1 to 100, and setValue clamps anything outside them.
    SliderZoom->setRange(1, 100);
    SliderZoom->setSingleStep(10);
    SliderZoom->setPageStep(100);
    SliderZoom->setTickPosition(QSlider::TicksBelow);
    SliderZoom->setTickInterval(100);
    SliderZoom->move(Whole(Pixels(SliderLeft)), Whole(Pixels(SliderTop)));
    // A drag only updates the text, through sliderMoved; the zoom is applied once, on button
    // release or key press.
    SliderZoom->OnApply = [this] { ApplySlider(); };
    connect(SliderZoom, &QSlider::sliderMoved, this,
            [this](int value) { txtZoomValue->setText(QString::number(value) + QStringLiteral(" %")); });

    resize(DefaultSize());
    LayOut();
}

void frmNavigator::LayOut()
{
    // At 96 DPI and the default 344-pixel width, the frame is 334 wide and 49 high, with its
    // bottom 33 pixels above the window's; with the text box at 8 and the slider at 96, the slider
    // gets 230 pixels, and never less than 0.
    const int frameWidth = width() - Whole(Pixels(FrameRightMargin));
    const int frameHeight = Whole(Pixels(FrameHeight));
    frameOptions->setGeometry(0, height() - frameHeight - Whole(Pixels(FrameBottomMargin)), frameWidth, frameHeight);
    SliderZoom->resize(std::max(0, frameWidth - txtZoomValue->x() - SliderZoom->x()), Whole(Pixels(SliderHeight)));
}

void frmNavigator::ResizeWindow()
{
    // Both sides go to the minimum even when only one is too small, so 400 by 200 becomes 320 by
    // 240.
    if (width() < MinimumWidth || height() < MinimumHeight) {
        resize(MinimumWidth, MinimumHeight);
        // A hidden window is laid out here at once.
        if (!isVisible())
            LayOut();
        return;  // a visible window comes back here with the new size
    }
    LayOut();
    // With a document window present, the thumbnail is drawn again for the new size and the window
    // is redrawn.
    if (ICanvasWindow* w = Active()) {
        modNavigator::DrawNavigator(w);
        w->RefreshWindow(true);
    }
}

void frmNavigator::ShowNothing()
{
    // Drops the kept thumbnail and the shown window, then paints the box in the window's
    // background colour.
    Thumbnail = QImage();
    Shown = {};
    picNavigator->Surface().BackColor = platform::FromQColor(palette().color(QPalette::Window));
    picNavigator->Surface().Cls();
    txtZoomValue->setText(QStringLiteral("%"));
}

void frmNavigator::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    ResizeWindow();
}

bool frmNavigator::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate) {
        // Activation redraws the thumbnail for whichever document window is active now.
        if (ICanvasWindow* w = Active())
            modNavigator::DrawNavigator(w);
    }
    return QWidget::event(e);
}

bool frmNavigator::eventFilter(QObject* watched, QEvent* e)
{
    // Only the thumbnail's events are handled here.
    if (watched != picNavigator)
        return QWidget::eventFilter(watched, e);
    ICanvasWindow* w = Active();
    // Without a document window, thumbnail events pass on untouched.
    if (!w)
        return false;
    if (e->type() == QEvent::MouseMove) {
        const auto* m = static_cast<QMouseEvent*>(e);
        // The view frame drags only while the left button alone is held.
        if (m->buttons() == Qt::LeftButton)
            modNavigator::DragNavigatorViewRectangle(w, float(m->position().x()), float(m->position().y()));
    } else if (e->type() == QEvent::MouseButtonRelease) {
        const auto* m = static_cast<QMouseEvent*>(e);
        if (m->button() == Qt::LeftButton)
            modNavigator::ScrollToNavigatorPoint(w, float(m->position().x()), float(m->position().y()));
    }
    // Thumbnail events are never consumed.
    return false;
}

void frmNavigator::ZoomValueEntered()
{
    ICanvasWindow* w = Active();
    if (!w)
        return;
    QString text = txtZoomValue->text();
    // Example: "250 %" loses its sign, parses as 250, and setValue clamps it to 100, so the box
    // then shows "100 %"; text that fails to parse, or that ToLong rejects, leaves the slider as
    // it was and only rewrites the box.
    text.remove(QLatin1Char('%'));
    bool ok = false;
    const double typed = QLocale().toDouble(text.trimmed(), &ok);
    if (ok) {
        if (const auto value = platform::ToLong(typed))
            SliderZoom->setValue(*value);
    }
    txtZoomValue->setText(QString::number(SliderZoom->value()) + QStringLiteral(" %"));
    // The zoom is applied even when the typed text was rejected, and the text is selected for the
    // next entry.
    modNavigator::SetZoom(w, SliderZoom->value(), 0, 0);
    modGlobal::SelectAllText(txtZoomValue);
}

void frmNavigator::ApplySlider()
{
    // Without a document window the slider keeps its value but applies it to nothing.
    if (ICanvasWindow* w = Active())
        modNavigator::SetZoom(w, SliderZoom->value(), 0, 0);
}
