// The document window: one document on a canvas, with the objects that work
// on it. Drawing ("PatternOutput"), element ("ElementOutput") and render
// ("RenderOutput") windows are all this class.
#pragma once

#include "CanvasTool.h"
#include "DocumentWindowHost.h"
#include "HistoryHost.h"
#include "view/CanvasArea.h"
#include "view/CanvasWindow.h"

#include <QList>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <optional>

class clsDirectX;
class clsHistory;
class clsMesh;
class clsRuler;
class clsSampler;
class clsSelection;
class clsView;
class QMdiSubWindow;
class QMenu;
class QKeyEvent;
class QMouseEvent;
class QScrollBar;
class QTimer;
class QToolButton;
class RedrawSteps;
struct Material;
namespace platform {
class PictureBox;
class Surface;
}

class frmPattern : public QWidget, public IDocumentWindow, public ICanvasWindow, public IHistoryHost {
    Q_OBJECT
public:
    explicit frmPattern(QWidget* parent = nullptr);
    ~frmPattern() override;

    // The active document window as a frmPattern, or nullptr.
    static frmPattern* ActiveDocumentWindow();

    // ---- Public operations, in the order of the window's method table -----
    void BuildWindowName();
    QString BuildFileNameDisplay() const;
    QString DocumentName() const override { return BuildFileNameDisplay(); }
    void ClearHistory();
    void ClearScreen();
    void CondensePoints();
    QString getFileName() const { return FileName; }
    // Marks the document changed, or not: the caption shows it at once, and
    // after a change File Properties and the lists of the document follow.
    void SetChanged(bool Value) override;
    void SetInfoText(double X0, double Y0);
    void CloneObject();
    void CreateMeshTool();
    void CreateSegmentFromOutline();
    void CreateOutlineFromSegment();
    void DeleteMaterials(std::int32_t Index);
    // A material added, edited or read from a materials file, each a step of
    // its own; a file that adds nothing records none.
    void AddMaterial(const Material& Value);
    void EditMaterial(std::int32_t Index, const Material& Value);
    bool LoadMaterials(const QString& FileName);
    void RemoveCrossSections();
    void DeleteObjects();
    void DivideObject();
    void FlipVertical();
    void FlipHorizontal();
    void FlipMeshNormals();
    std::shared_ptr<clsHistory> getHistoryEngine() const { return HistoryEngine; }
    void PaintSegment(float X, float Y, bool BeginPaint);
    void PrintData();
    void Render();
    void RenderElementPreview();
    void ReorderObjectPoints();
    void RotateObject(double Theta);
    void ScaleObjectByKey(std::int16_t KeyCode, std::int16_t Shift);
    void SetMaterialToElements(std::int32_t Index);
    void SetMeshEngine(std::shared_ptr<clsMesh> Value) override { MeshEngine = std::move(Value); }
    std::shared_ptr<clsMesh> GetMeshEngine() const override { return MeshEngine; }
    std::shared_ptr<clsRuler> getRuler() const override { return Ruler; }
    void HistoryStateBack();
    void HistoryStateForward();
    void CreateElements();
    void CreateJoints(double RenderZoom, double JointSize, bool LeftRight, bool TopBottom);
    void CreateRadialMesh();
    void CreateLinearMesh();
    void DeleteMesh();
    void DeleteSegments();
    void DeleteSymmetry();
    void DeleteUserPoints();
    void DeleteJoints();
    // Drops a guide or the symmetry line at (X, Y), zoomed canvas pixels.
    void DragDrop(const DragSource& Source, float X, float Y) override;
    void DrawCircles();
    ::OutputMode getOutputMode() const override { return OutputMode; }
    std::shared_ptr<clsView> GetView() const override { return View; }
    clsSampler* GetPatternSampler() override { return PatternSampler.get(); }
    std::shared_ptr<clsDirectX> GetRenderEngine() const { return RenderEngine; }
    std::shared_ptr<clsSelection> GetSelectionEngine() const { return SelectionEngine; }
    void Initialize();
    void MoveObjectByKey(std::int16_t KeyCode, std::int16_t Shift);
    void RotateObjectByKey(std::int16_t KeyCode, std::int16_t Shift);
    void RefreshWindow(bool RefreshNow) override;
    void ResetDrawingModes();
    void ResetWindow();
    void Sample();
    void CloseWindow();
    bool DrawWindow(int Button, int Shift, float X, float Y);
    void KeyWindow(std::int16_t KeyCode, std::int16_t Shift);
    // A key pressed in the window, or released in the object list: its
    // command, or for a key with none the refresh that follows every key.
    void HandleKey(const QKeyEvent* e);
    bool LoadFile() override;
    bool Save(bool SaveAs);
    void SetOutputMode(const ::OutputMode& Value) override;
    void SetPatternSampler(std::shared_ptr<clsSampler> Value) override { PatternSampler = std::move(Value); }
    void SetHistoryEngine(std::shared_ptr<clsHistory> Value) { HistoryEngine = std::move(Value); }
    void SetRuler(std::shared_ptr<clsRuler> Value) { Ruler = std::move(Value); }
    void setRenderEngine(std::shared_ptr<clsDirectX> Engine) { RenderEngine = std::move(Engine); }
    void setSelectionEngine(std::shared_ptr<clsSelection> Engine) { SelectionEngine = std::move(Engine); }
    void SetView(std::shared_ptr<clsView> Value) { View = std::move(Value); }
    void RelaxObjects();
    void SmoothObjects();
    void WeldObject();
    void ResizeWindow() override;
    // Shows the canvas that the window's canvas object now holds: the canvas
    // picture at its size and zoom, the scroll range, the axis strip, the
    // navigator, then a full redraw. The canvas dialog's Apply and a
    // restored history step both end here.
    void ApplyCanvas() override;

    // ---- What else the program reads ----------------------------------------
    bool getChanged() const { return Changed; }
    // The canvas object as a shared reference, for work that must keep it.
    std::shared_ptr<clsSampler> GetPatternSamplerShared() const override { return PatternSampler; }
    // The canvas area and its controls.
    CanvasArea* Area() const override { return CanvasControls; }
    // The viewport that clips the canvas picture.
    QWidget* GetContainer() const { return CanvasControls->Container(); }
    platform::PictureBox* GetHRuler() const { return CanvasControls->HRuler(); }
    platform::PictureBox* GetVRuler() const { return CanvasControls->VRuler(); }
    QToolButton* GetRulerOptions() const { return CanvasControls->RulerOptions(); }
    QWidget* GetSymmetryLine() const { return CanvasControls->SymmetryLine(); }
    QScrollBar* GetHScroll() const { return CanvasControls->HScroll(); }
    QScrollBar* GetVScroll() const { return CanvasControls->VScroll(); }
    // The sub-window of the frame that shows this window, or nullptr.
    QMdiSubWindow* SubWindow() const;
    QWidget* OuterWindow() const override;
    // The file name the open and save dialogs offer next.
    QString DialogFileName() const { return LastDialogFileName; }

    // The steps of the redraw; tests put a recorder in.
    void SetRedrawSteps(std::shared_ptr<RedrawSteps> Steps);

    // What the canvas tools keep between mouse events.
    ToolState Tool;

    // The switches of SnapMouse.
    enum SnapKind {
        SnapGrid = 1,
        SnapGuide = 2,
        SnapSymmetry = 4,
        SnapMeshPoint = 8,
        SnapSegmentPoint = 16,
        SnapUserPoint = 32,
        SnapElementPoint = 64,
        SnapInfoText = 128,
        SnapObjects = SnapMeshPoint | SnapSegmentPoint | SnapUserPoint | SnapElementPoint | SnapInfoText,
        SnapAll = SnapGrid | SnapGuide | SnapSymmetry | SnapObjects,
    };
    // The snapping of the pointer that the canvas tools ask for; Kinds is a
    // mask of the switches that are on.
    bool SnapMouse(float& X, float& Y, int Kinds, bool CheckNow, bool TestOnly);
    // One history step of this window after an edit.
    void AddHistoryStep(const QString& Action, const QString& IconKey) override;

    // A guide or the symmetry line (Source) dragged over the canvas at (X, Y):
    // the pointer snaps, and the line's strip keeps to the canvas's top.
    void DragOver(const DragSource& Source, float X, float Y) override;

    // ---- Long operations ----------------------------------------------------------
    // While one runs on the window (it lets events through), editing commands,
    // undo, canvas tools, keys and a second long operation on the window are
    // refused with a line in the message log.
    bool IsBusy() const { return BusyDepth > 0; }
    // Marks the window busy for its lifetime.
    class BusyGuard {
    public:
        explicit BusyGuard(frmPattern* Window);
        ~BusyGuard();
        BusyGuard(const BusyGuard&) = delete;
        BusyGuard& operator=(const BusyGuard&) = delete;

    private:
        QPointer<frmPattern> Window;
    };
    // True, after logging the refusal, while the window is busy.
    bool RefusedWhileBusy() const;
    // The log line of a command refused while an operation runs.
    static void LogBusyRefusal();
    // Closing was asked for while the outline trace runs: the trace ends at
    // its next check and the window then closes; or the window is gone.
    bool IsClosing() const { return CloseAfterSample || Unloaded; }
    // The visible part has changed and waits for its full redraw.
    bool RedrawWaiting() const { return StoreStale; }

    // ---- Redraws held back ----------------------------------------------------
    // While a hold lives, the redraws asked of the window wait; when the last
    // hold ends, the window is drawn once if any was asked for, or if its
    // visible part changed meanwhile. Steps that would each redraw (making
    // the window, opening a file) show only their end state.
    class RedrawHold {
    public:
        explicit RedrawHold(frmPattern* Window);
        ~RedrawHold();
        RedrawHold(const RedrawHold&) = delete;
        RedrawHold& operator=(const RedrawHold&) = delete;

    private:
        QPointer<frmPattern> Window;
    };
    bool RedrawHeld() override { return HoldsRedraw(false); }

    // ---- IDocumentWindow ---------------------------------------------------
    QList<QMenu*> WindowMenus() const override { return Menus; }
    bool QueryClose() override;
    void SetCanvasBackColor(std::int32_t Colour) override;
    void LoadGuideList() override;

    // ---- IPatternWindow ----------------------------------------------------
    void HideSymmetryLine() override;
    // Places the symmetry-line control on the canvas picture.
    void PlaceSymmetryLine(double Top, double Left, double Height, bool Visible) override;
    // The outline sampler window's radius text and start angle.
    QString SamplerRadiusText() const override;
    // What follows every key: the tool cursor, the properties and object lists.
    void AfterKey();
    int SamplerStartAngle() const override;
    // The canvas picture (picPattern) and what is drawn on it.
    platform::PictureBox* CanvasPicture() const { return CanvasControls->picPattern(); }
    platform::Surface& CanvasSurface();
    platform::Surface* MeasuringSurface() override { return &CanvasSurface(); }
    QString MeshSliceCountText() const override;
    QString MeshSubdivisionText() const override;
    void ResizeCanvasPicture(int Width, int Height) override;
    bool ViewGrid() const override;
    void ToggleGrid() override;
    void SetSymmetryAxis(double X) override;
    void SaveRuler(modXML::XmlTree& Tree) override;
    void LoadRuler(const modXML::XmlTree& Tree) override;

    // ---- ICanvasWindow -----------------------------------------------------
    void CheckMenuItem(const QString& Name, bool Checked) override;
    void DrawOutputPicture(platform::Surface& Target) const override;

protected:
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    friend IDocumentWindow* modGlobal::CreatePatternWindow(const ::OutputMode&, bool);

    void BuildControls();
    void BuildMenus();
    void FillWindowList(QMenu* list);
    // The window became the active child of the frame.
    void Activated();
    // True while a hold lives, noting a redraw asked now for its end
    // (RefreshNow as for RefreshWindow).
    bool HoldsRedraw(bool RefreshNow);
    // Refills File Properties when this is the active window; it follows
    // every change of the caption it lists.
    void ShowFileProperties();
    // After joints were built or deleted: grids, layout and canvas, the
    // history step, the redraw.
    void JointsChanged(const QString& Action, const QString& IconKey);
    // The close went through: the render engine goes, the window lets go.
    void Unload();
    // Asks for a later redraw of a canvas whose back store was renewed.
    void ScheduleRepaint();
    void RepaintNow();
    void CanvasMouseDown(const QMouseEvent* e);
    void CanvasMouseMove(const QMouseEvent* e);
    void CanvasMouseUp(const QMouseEvent* e);
    // Refills the object list window's list, when there is one.
    void RefreshObjectList();
    // File Properties, the object list and the materials window show this
    // document, when it is the active one.
    void RefreshDocumentLists();
    // The same once the running command, undo, redo or history pick has put
    // its document in place: each of them records or moves a history step.
    void RefreshDocumentListsLater();

    // Fields of the window.
    QString FileName;
    ::OutputMode OutputMode;
    bool Changed = false;
    std::shared_ptr<clsMesh> MeshEngine;
    std::shared_ptr<clsSampler> PatternSampler;
    std::shared_ptr<clsRuler> Ruler;
    std::shared_ptr<clsView> View;
    std::shared_ptr<clsSelection> SelectionEngine;
    std::shared_ptr<clsHistory> HistoryEngine;
    std::shared_ptr<clsDirectX> RenderEngine;
    bool RefreshBusy = false;
    std::int32_t LastRefreshTick = 0;
    bool FullRedrawDone = false;  // LastRefreshTick holds a time
    int RedrawHolds = 0;
    std::optional<bool> HeldRedraw;  // asked while held: whether at once
    bool Unloaded = false;
    int BusyDepth = 0;
    bool Sampling = false;
    bool ListsPending = false;
    bool CloseAfterSample = false;

    // The open and save dialogs' last chosen file.
    QString LastDialogFileName;

    std::shared_ptr<RedrawSteps> Steps;
    bool RepaintPending = false;
    bool StoreStale = false;       // the visible part changed since the last full redraw
    QRect DrawnVisible;            // the visible part at the last full redraw
    QTimer* RepaintTimer = nullptr;

    // Controls.
    CanvasArea* CanvasControls = nullptr;
    QList<QMenu*> Menus;
};
