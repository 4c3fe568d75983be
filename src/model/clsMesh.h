// The document: counts, record lists, the symmetry point and the draw area.
//
// Members that belong to other subsystems are declared here and defined in
// their own folders, so the class stays whole.
#pragma once

#include "DocumentLimits.h"
#include "PropertyRows.h"
#include "Records.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

namespace platform { class Surface; }
class IPatternWindow;
class clsSelection;
class QTreeWidget;
class QWidget;
struct PrintOptions;
struct RenderOptions;
struct RenderTileContext;
enum class RenderResult : int;
class clsDirectX;

struct DrawRect {
    double X1 = 0;
    double Y1 = 0;
    double X2 = 0;
    double Y2 = 0;
    bool operator==(const DrawRect&) const = default;
};

class clsMesh {
public:
    // Public counts and values. The model keeps them equal to the list sizes;
    // no loop trusts them past the real container.
    std::int32_t UserPointCount = 0;
    std::int32_t SegmentCount = 0;
    double SegmentPaintRadius = 0;
    std::int32_t MeshCount = 0;
    std::int32_t ElementCount = 0;
    std::int32_t ElementMatrixNX = 0;
    std::int32_t ElementMatrixNY = 0;
    std::int32_t MaterialCount = 0;
    std::int32_t InfoTextCount = 0;
    double ZoomFactor = 0;

    // ---- Life cycle -------------------------------------------------------
    // The list entries a file of the document holds, counted as reading
    // counts them (the guides aside), and the share of its elements and
    // element matrix (src/model/DocumentLimits.cpp).
    std::int64_t FileEntries() const;
    std::int64_t ElementFileEntries() const;
    void Initialize();
    // Empties the lists; the window (if any) hides its symmetry-line control.
    void Reset(IPatternWindow* Target);
    // A copy sharing nothing observable with this document (lists are shared
    // copy-on-write). The draw area is not copied.
    std::shared_ptr<clsMesh> Clone() const;
    void CopyUserPoints(const VertexList& list);
    void CopySegments(const CowList<Segment>& list);
    void CopyMeshes(const QList<Mesh>& list);
    void CopyElements(const CowList<Element>& list);
    void CopyElementMatrix(const Grid2D<std::int32_t>& matrix);
    void CopyMaterials(const CowList<Material>& list);
    void CopyInfoTexts(const QList<InfoText>& list);
    void CopySymmetry(const Vertex& point);

    // ---- Record accessors (copies in and out) ------------------------------
    Segment GetSegment(std::int32_t Index) const;
    void AddSegment(const Segment& s);
    Segment ReplaceSegment(std::int32_t Index, const Segment& s);
    Mesh GetMesh(std::int32_t Index) const;
    void AddMesh(const Mesh& m);
    Element GetElement(std::int32_t Index) const;
    Vertex GetUserPoint(std::int32_t Index) const;

    // ---- Queries and edits --------------------------------------------------
    std::int32_t SegmentGetPointCount(std::int32_t Index) const;
    void EditSegment(std::int32_t Index, const QString& Name, Colour Color);
    void EditMesh(std::int32_t Index, const QString& Name);
    void EditElement(std::int32_t Index, const QString& Name);
    void ElementZOrder(double Value);

    // ---- Read-only views of the lists (entries 0..count) --------------------
    const VertexList& UserPointList() const { return UserPoints; }
    const CowList<Segment>& SegmentList() const { return Segments; }
    const QList<Mesh>& MeshList() const { return Meshes; }
    const CowList<Element>& ElementList() const { return Elements; }
    const Grid2D<std::int32_t>& ElementMatrixData() const { return ElementMatrix; }
    const CowList<Material>& MaterialList() const { return Materials; }
    const QList<InfoText>& InfoTextList() const { return InfoTexts; }
    const Vertex& SymmetryPoint() const { return Symmetry; }
    const DrawRect& DrawAreaRect() const { return DrawArea; }

    // Equal document data (the draw area is not part of it).
    bool SameData(const clsMesh& o) const;

    // ---- Selection tests (src/select) ------------------------------------------
    // Any-tests answer false, all-tests true for an object without points; an
    // index that names no object counts as one without points.
    bool UserPointSelected() const;
    // At least one outline point of segment Index selected.
    bool SegmentSelected(std::int32_t Index) const;
    // Every outline point of segment Index selected.
    bool SegmentSelectedWhole(std::int32_t Index) const;
    bool CrossSectionPointSelected(std::int32_t SegmentIndex, std::int32_t CrossSectionIndex) const;
    // Every point of the cross section selected.
    bool CrossSectionSelected(std::int32_t SegmentIndex, std::int32_t CrossSectionIndex) const;
    // Point CrossSectionPointIndex selected in every cross section of the
    // segment that has one (true for a segment without cross sections).
    bool SliceSelected(std::int32_t SegmentIndex, std::int32_t CrossSectionPointIndex) const;
    bool MeshSelected(std::int32_t Index) const;
    bool ElementSelected(std::int32_t Index) const;
    bool InfoTextSelected(std::int32_t Index) const;
    // Selected user, outline, mesh and tile-corner points (each tile's copy
    // on its own); cross sections and info texts are not counted.
    std::int32_t GetSelectedPointCount() const;

    // ---- Selecting whole objects (src/select) ------------------------------------
    // No redraw, no history step. Target may be null; an index that names no
    // object changes nothing.
    // User, outline, mesh, tile and info-text points; never cross sections.
    void SelectAllObjects();
    // Every point of those kinds and every cross section of every segment.
    void DeselectAllObjects();
    // Completes each partly selected user-point group, segment, cross section
    // (spreading its slices), mesh and element to a whole one.
    void SelectWholeObject(IPatternWindow* Target);
    void SelectUserPoints(IPatternWindow* Target);
    // The outline only; its cross sections are left as they are.
    void SelectSegment(IPatternWindow* Target, std::int32_t Index);
    // The outline and every cross section of segment Index.
    void DeselectSegment(IPatternWindow* Target, std::int32_t Index);
    void SelectCrossSection(IPatternWindow* Target, std::int32_t SegmentIndex, std::int32_t CrossSectionIndex);
    void DeselectCrossSection(std::int32_t SegmentIndex, std::int32_t CrossSectionIndex);
    // Each point index selected in some cross section of the segment becomes
    // selected in all of them that have it.
    void SelectSlice(std::int32_t SegmentIndex);
    void SelectMesh(std::int32_t MeshIndex);
    void DeselectMesh(IPatternWindow* Target, std::int32_t Index);
    void SelectElement(std::int32_t Index);
    void SelectInfoText(std::int32_t Index);
    void DeselectInfoText(std::int32_t Index);

    // ---- Removing objects ----------------------------------------------------
    // Each walks its list once. Removing elements renumbers the element matrix
    // and the parent indexes; removing segment points takes their cross
    // sections with them.
    void RemoveSegment(std::int32_t SegmentIndex);  // 0 = every segment
    void RemoveMesh();
    void RemoveElement();
    void RemoveInfoText();
    void RemoveUserPoint();
    void DeleteMeshIndex(std::int32_t MeshIndex);  // 0 = every mesh
    void DeleteSegments();
    void DeleteMesh();
    void DeleteElements();
    void DeleteUserPoints();
    void DeleteInfoText();
    void DeleteJoints();

    // ---- Materials -----------------------------------------------------------
    void NewMaterial(const QString& Name, Colour Color, const QString& TextureFileName,
                     double TileU, double TileV);
    void SetMaterial(std::int32_t Index, const QString& Name, Colour Color,
                     const QString& TextureFileName, double TileU, double TileV);
    Material GetMaterial(std::int32_t Index) const;
    void RemoveMaterial(std::int32_t Index);
    void DeleteMaterials();
    void SetMaterialToElements(std::int32_t Index);

    // ---- Info texts ----------------------------------------------------------
    // Creates (Index 0) or changes info text Index; returns the index written.
    // X0, Y0 are zoomed picture pixels; Target's font is left set to the text's.
    std::int32_t InfoTextSet(platform::Surface& Target, std::int32_t& Index, double X0,
                             double Y0, const QString& Text, const QString& FontName,
                             double& FontSize, bool FontBold, Colour Color, bool LockSize);
    // The last info text whose box holds the picture point (X, Y); the outputs
    // keep their values when there is none.
    void InfoTextGet(double X, double Y, std::int32_t& Index, QString& Text, QString& FontName,
                     double& FontSize, bool& FontBold, Colour& FontColor, bool& LockSize) const;
    void AddInfoText(const InfoText& record);

    // ---- Symmetry axis and user points ---------------------------------------
    // X is a picture x; the line is drawn on Target and placed in Window.
    void SetSymmetry(platform::Surface& Target, IPatternWindow* Window, double X, Colour Color,
                     std::int32_t Size, bool Labelled);
    void DeleteSymmetry(IPatternWindow* Target);
    Vertex GetSymmetry() const;
    void SetUserPoint(platform::Surface& Target, const IPatternWindow* Window, double X, double Y,
                      Colour Color, std::int32_t Size, bool Labelled);

    // ---- Files ---------------------------------------------------------------
    // Writes the document with the window's canvas, output mode and ruler.
    // A failure shows a critical message and gives false; the file at that
    // path is then unchanged.
    bool Save(IPatternWindow& Target, const QString& FileName) const;
    // Replaces the document and the window's canvas, output mode, origin and
    // guides with the file's. A file that cannot be read, is not a document
    // or holds lists past the limit shows a critical message, changes
    // nothing and gives false.
    bool Load(IPatternWindow& Target, const QString& FileName);
    // A document file with only the header, the window's canvas and the
    // materials.
    bool SaveMaterials(IPatternWindow& Target, const QString& FileName) const;
    // Appends the materials of the file; a file that Load refuses appends
    // nothing and gives false.
    bool LoadMaterials(const QString& FileName);

    // ---- Elements ------------------------------------------------------------
    // The box around every corner of every tile of element Index (and of
    // its built joints when IncludeJoints), in single precision, and its
    // tile counts; returns whether a corner was gathered. Without one the
    // box outputs keep their values; an index that names no element changes
    // nothing.
    bool ElementSize(std::int32_t Index, double& Width, double& Height, double& X0, double& Y0,
                     std::int32_t& TilesX, std::int32_t& TilesY, bool IncludeJoints) const;
    // Recomputes the grid box of element Index from its tiles and joints;
    // without a corner to gather, the grid has no box (NoBox).
    void ElementGridInitialize(std::int32_t Index);
    // The same for every element.
    void ElementGridInitializeAll();

    // ---- Joints --------------------------------------------------------------
    // Builds the left and right (top and bottom) joints of every element
    // with the size JointSize / RenderZoom.
    // Target (the window, when there is one) is busy meanwhile. A zoom that
    // is not above 0 or a size that is not finite changes nothing.
    void CreateJointsLeftRight(IPatternWindow* Target, double JointSize, double RenderZoom);
    void CreateJointsTopBottom(IPatternWindow* Target, double JointSize, double RenderZoom);
    // The left and right (TopBottom: top and bottom) strips those builds
    // give element E, made here and stored nowhere; false where they leave
    // E's own strips as they are.
    static bool JointStrips(const Element& E, bool TopBottom, double JointSize, double RenderZoom,
                            QList<JointTile>& First, QList<JointTile>& Second);
    // The former joint build; does nothing.
    void CreateJointsOLD(IPatternWindow* Target, double JointSize, bool RenderGrid, bool RenderElements,
                         double RenderZoom, bool Draw);
    // Fills the four joint texture maps of every element in the element
    // matrix from its neighbours' own maps (wrapping at the matrix's ends).
    void JointsBuildTextureMaps();
    // The texture height of the top (bottom) joint quad of tile column
    // TileIndex of element ElementIndex, from the neighbour tile above
    // (below); the map's DV when there is none.
    double JointTopDV(std::int32_t ElementIndex, std::int32_t TileIndex) const;
    double JointBottomDV(std::int32_t ElementIndex, std::int32_t TileIndex) const;
    // A message with the slopes of the left edges at each selected corner 4
    // of a first-column tile.
    void DebugJoints() const;

    // ---- Drawing (canvas drawers) ---------------------------------------------
    void DrawSetArea(double X1, double Y1, double X2, double Y2);
    bool IsInDrawArea(double X, double Y) const;
    // Outlines, labels, cross sections, slice lines and top wireframes.
    void DrawSegments(platform::Surface& Target, bool CrossSectionDetail) const;
    // Handles and numbers of segment and cross-section points.
    void DrawSegmentPoints(platform::Surface& Target, bool ShowPoints, bool ShowPointNumbers,
                           bool CrossSectionDetail) const;
    // An arrow along each segment's first edge.
    void DrawSegmentGizmo(platform::Surface& Target, bool ShowGizmo) const;
    // Info texts with their corner handles; an empty text becomes
    // "InfoText" and its index.
    void DrawInfoText(platform::Surface& Target);
    // The user points with their sampler lines, whose radius and angle come
    // from Window's sampler values (their defaults without a window).
    void DrawUserPoints(platform::Surface& Target, const IPatternWindow* Window) const;
    // The symmetry line; Window (if any) places its symmetry-line control.
    void DrawSymmetryLine(platform::Surface& Target, IPatternWindow* Window) const;
    // The "MC" mark of the rotate and scale pivot at (X, Y) model units.
    void DrawMassCenter(platform::Surface& Target, double X, double Y) const;
    // The preview circles of a radial mesh about the symmetry axis.
    void DrawCircles(platform::Surface& Target) const;
    // Every mesh's open grid and its label (its name, or "M" and its index)
    // at the mean of its points; a selected mesh has a red label.
    void DrawMeshTiles(platform::Surface& Target) const;
    // A handle on every mesh point in the draw area, numbered by its row.
    void DrawMeshPoints(platform::Surface& Target, bool ShowPoints, bool ShowPointNumbers) const;
    // Arrowed x and y axes, 50 pixels long, at the start of every mesh grid.
    void DrawMeshGizmo(platform::Surface& Target, bool ShowGizmo) const;
    // The same at the first tile of every element, placed at
    // (X + OffsetX) x zoom x RenderZoom (the element and render windows).
    void DrawElementGizmo(platform::Surface& Target, bool ShowGizmo, double RenderZoom, double OffsetX,
                          double OffsetY) const;
    // Every element's grid box with its regular tile grid and the caption
    // "Slice n" over its material's name above it; no draw-area test. A
    // grid without a box is not drawn.
    void DrawElementGrid(platform::Surface& Target) const;
    // Every element's tile edges in its material's colour (ColorElement
    // without one) and its label (its name, or "E" and its index) at the
    // mean of its corners, red when selected. An element without tiles
    // draws nothing.
    void DrawElementTiles(platform::Surface& Target) const;
    // A handle on every element grid point of a tile in the draw area.
    void DrawElementPoints(platform::Surface& Target, bool ShowPoints) const;
    // The outline of every built joint, edge by edge, in ColorJoint.
    void DrawJointTiles(platform::Surface& Target) const;
    // A handle on every joint corner in the draw area.
    void DrawJointPoints(platform::Surface& Target, bool ShowPoints) const;

    // ---- File properties (shell) ----------------------------------------------
    // Appends the document's rows to a file properties list.
    void LoadProperties(QList<PropertyRow>& List) const;

    // ---- Hit tests and snapping (src/select) -------------------------------------
    // The SnapMouseTo family. The box runs from (X0 - 5, Y0 - 5) to
    // (X + 5, Y + 5) in zoomed picture pixels, corners taken as passed (a
    // second corner left of or above the first narrows it). Every point of
    // the kind inside it (borders included) is hit: X, Y move onto it, so
    // they end on the last hit, and by SelectionMode "Select" inverts its
    // flag, "SnapMouse" ORs its flag into Selected; any other mode changes no
    // flag. True when something was hit. SelectionEngine and Target are not
    // used.
    bool SnapMouseToUserPoint(clsSelection* SelectionEngine, IPatternWindow* Target, float X0, float Y0, float& X,
                              float& Y, const QString& SelectionMode, bool& Selected);
    // Outline points, each followed by the points of its own cross section.
    bool SnapMouseToSegmentPoint(clsSelection* SelectionEngine, IPatternWindow* Target, float X0, float Y0,
                                 float& X, float& Y, const QString& SelectionMode, bool& Selected);
    // A text is hit once, at its first corner in the box, and inverted as a
    // whole: a partly selected text becomes unselected.
    bool SnapMouseToInfoText(clsSelection* SelectionEngine, IPatternWindow* Target, float X0, float Y0, float& X,
                             float& Y, const QString& SelectionMode, bool& Selected);
    bool SnapMouseToMeshPoint(clsSelection* SelectionEngine, IPatternWindow* Target, float X0, float Y0, float& X,
                              float& Y, const QString& SelectionMode, bool& Selected);
    // Every tile's copy of a corner is a point of its own; joints are never hit.
    bool SnapMouseToElementPoint(clsSelection* SelectionEngine, IPatternWindow* Target, float X0, float Y0,
                                 float& X, float& Y, const QString& SelectionMode, bool& Selected);
    // The first segment with an outline point within 5 canvas pixels of the
    // zoomed picture point (X, Y) in X and in Y, else 0.
    std::int32_t getSegmentIndexFromMouse(double X, double Y) const;

    // ---- Object list (src/select) ----------------------------------------------------
    // Refills the object list with the window's objects.
    void getObjectProperties(QTreeWidget* ListObjects, IPatternWindow* Window) const;

    // ---- Segment tools and transformations (src/tools) -------------------------
    // These act on the selected points and record no history step; X and Y
    // are zoomed picture pixels.
    void CondenseObjectPoints();
    void CloneObject(IPatternWindow* Target);
    void DivideObject(IPatternWindow* Target);
    void FlipObjectHorizontal(IPatternWindow* Target);
    void FlipObjectVerical(IPatternWindow* Target);
    // The circles either flip would give the selected outline points.
    limits::Growth FlipGrowth(IPatternWindow* Target) const;
    void ReorderObjectPoints();
    void RelaxObject();
    void SmoothObject();
    void WeldSegments(IPatternWindow* Target, std::int32_t SourceSegmentIndex, std::int32_t TargetSegmentIndex);
    void CreateSegmentFromOutline(IPatternWindow* Target, std::int32_t SliceCount);
    void CreateOutlineFromSegment(IPatternWindow* Target, std::int32_t SliceCount);
    // What Smooth, that Weld and either conversion would make: the longest
    // segment or row they write and the points (for the conversions, the
    // entries) they add.
    limits::Growth SmoothGrowth() const;
    limits::Growth WeldGrowth(std::int32_t SourceSegmentIndex, std::int32_t TargetSegmentIndex) const;
    limits::Growth ConvertGrowth() const;
    // Rewrites the points of Slice (a copy of Outline) as the edge of one of
    // SliceCount developed slices, left of the symmetry axis; a count below 1
    // changes nothing.
    void OutlineToSlice(const Segment& Outline, Segment& Slice, std::int32_t SliceCount) const;
    void MoveObject(clsSelection* SelectionEngine, IPatternWindow* Target, double X0, double Y0, double X, double Y,
                    bool Absolute);
    void RotateObject(clsSelection* SelectionEngine, IPatternWindow* Target, double Theta, double RotationX0,
                      double RotationY0, bool UseRotationCenter);
    void ScaleObject(clsSelection* SelectionEngine, IPatternWindow* Target, double XValue, double YValue,
                     double ScaleX0, double ScaleY0, bool UseScaleCenter, bool Absolute);
    // The mean of the selected points of one kind, unzoomed; none when no
    // point of the kind is selected. The cross-section centre leaves out a
    // closing point that rounds to point 1 of its cross section.
    std::optional<Vertex> GetUserPointsCenter() const;
    std::optional<Vertex> GetSegmentPointsCenter() const;
    std::optional<Vertex> GetCrossSectionPointsCenter(std::int32_t SegmentIndex) const;
    std::optional<Vertex> GetMeshPointsCenter() const;
    std::optional<Vertex> GetElementPointsCenter() const;
    // Appends a point to segment Index (0 = a new segment); returns the index.
    std::int32_t UserDrawSegment(platform::Surface& Target, double X, double Y, std::int32_t Index);
    // Swaps the segment under the pointer with segment TargetIndex; outside
    // 1..SegmentCount or with no segment there TargetIndex becomes 0.
    bool SetSegmentPositionInArrayFromMouse(std::int32_t& TargetIndex, double X, double Y);
    void CreateSegmentLine(platform::Surface& Target, double X0, double Y0, double X, double Y,
                           std::int32_t SubDivision);
    void CreateNGon(platform::Surface& Target, double X0, double Y0, double R, std::int32_t SubDivisions,
                    double Revolution);
    // Appends the point to segment Index (0 = a new segment); returns the
    // segment that received it.
    std::int32_t PaintSegment(IPatternWindow* Target, std::int32_t Index, double X, double Y, bool LimitPointCount,
                              const QString& MaxPointCount);

    // ---- Meshes and cross sections (src/mesh) ------------------------------------
    // One mesh per segment taken (every segment, or those with a selected
    // point), a row per outline point; the last mesh ends up selected alone.
    // Rows are arcs about the symmetry axis, from the outline point to its
    // mirror image.
    void CreateRadialMesh(IPatternWindow* Target, std::int32_t SubDivisions, bool Selection);
    // Rows run straight to the right, in steps of the point's distance to the
    // axis over SubDivisions - 1.
    void CreateLinearMesh(IPatternWindow* Target, std::int32_t SubDivisions, bool Selection);
    // One mesh spanned between the segments taken, in document order. With a
    // Target it is a long operation: traces on its canvas, events let
    // through now and then.
    void CreateMeshTool(IPatternWindow* Target, std::int32_t SubDivisions, bool Selection);
    // The points each build would make with these arguments (64-bit); a
    // build past the document limit (DocumentLimits.h) changes nothing.
    std::int64_t RadialMeshPointCount(std::int32_t SubDivisions, bool Selection) const;
    std::int64_t LinearMeshPointCount(std::int32_t SubDivisions, bool Selection) const;
    std::int64_t MeshToolPointCount(std::int32_t SubDivisions, bool Selection) const;
    // The box of every point of mesh Index. Min and Max keep what is passed
    // in where the mesh has no first point; an Index outside 0..MeshCount
    // leaves all six alone.
    void MeshSize(std::int32_t Index, double& SizeX, double& SizeY, double& MinX, double& MinY, double& MaxX,
                  double& MaxY) const;
    // Transposes every mesh with a selected point; the name becomes empty.
    void FlipMeshNormals();
    // Whether a segment carries assigned cross sections (both lists filled).
    bool CrossSectionExists() const;
    // Replaces the elements with those of the last outline with assigned
    // cross sections: one slice per direction of its cross sections, after
    // the meshes already there; for Target's element window. Everything ends
    // deselected. False, after a warning and with nothing changed, when the
    // build would pass a limit.
    bool CrossSectionCreateElements(IPatternWindow* Target, std::int32_t SubDivisions, bool Radial);
    // Empties both cross-section lists of every segment that has any
    // (AllCrossSections) or that has a selected cross-section point.
    void RemoveCrossSections(bool AllCrossSections);
    // Gives every selected outline point a circle about the symmetry axis
    // through it; counts that make no circle change nothing.
    void BuildCrossSection(std::int32_t NumberOfSlices, std::int32_t SubDivisions);
    // The longest circle and the entries that build would add.
    limits::Growth CrossSectionGrowth(std::int32_t NumberOfSlices, std::int32_t SubDivisions) const;
    // The point count of the segment's first cross section with points; 0
    // for none or an index outside the list.
    std::int32_t CrossSectionGetPointCount(std::int32_t SegmentIndex) const;
    // Copies the drawn segment, scaled to each point's distance from the
    // axis, into the cross sections of the selected (or every) outline
    // point; a shape of fewer than two points or without extent left of its
    // centre changes nothing.
    void CrossSectionAssign(std::int32_t OutlineSegmentIndex, std::int32_t CrossSectionSegmentIndex);
    // The longest copy and the entries that assignment would add.
    limits::Growth CrossSectionAssignGrowth(std::int32_t OutlineSegmentIndex,
                                            std::int32_t CrossSectionSegmentIndex) const;

    // ---- Element building (src/elements) -----------------------------------------
    // Replaces the elements with one base element per mesh taken (all, or
    // those with a selected point; by mean Y with OrderY) and, unless
    // UseMeshes, ElementSliceCount - 1 copies of each shifted right by the
    // layout width plus the spacing; then opens the element window for
    // Target. False, after a warning and with nothing changed, when the
    // build would pass the tile limit.
    bool CreateElements(IPatternWindow* Target, std::int32_t ElementSliceCount, double ElementSliceSpacing,
                        bool Selection, bool OrderY, bool UseMeshes);
    // Whether the document stays within its limit (DocumentLimits.h) once
    // that build has replaced its elements and matrix, Guides counting as
    // well; warns when it does not.
    bool ElementBuildWithinLimit(std::int32_t ElementSliceCount, bool Selection, bool UseMeshes,
                                 std::int64_t Guides = 0) const;
    // The box of every element grid that has a box and of every joint
    // tile, unzoomed canvas pixels; with nothing to gather the outputs keep
    // their values.
    void ElementOutputSize(float& X0, float& Y0, float& Width, float& Height, bool AddBorder) const;
    // The far right and bottom edges of that box, as it holds them; with
    // nothing to gather the outputs keep their values.
    void ElementOutputFarEdges(float& Right, float& Bottom) const;
    // The box of the grids with a box of the elements of one slice; with
    // none the outputs keep their values.
    void ElementSliceSize(std::int32_t SliceIndex, float& X0, float& Y0, float& Width, float& Height) const;
    // The texture placement of element ElementIndex from its material,
    // spread over its piece group; an index that names no element changes
    // nothing.
    void ElementCalculateUV(std::int32_t ElementIndex, double& Width, double& Height, double& DU, double& DV,
                            double& U0, double& V0) const;
    // Fills every element's own texture map from its material.
    void ElementBuildTextureMaps();
    // With CreateNewWindow opens an element window holding copies of
    // Target's canvas and of this document, its canvas sized to the layout
    // with border; else Target is the element window. Then draws this
    // document's layout on that window's canvas: grids, tiles, points (by
    // the window's "Vertices"), joints, gizmos (by "Object Gizmo") and info
    // texts. Nothing without elements. Selection is not read.
    void RefreshElements(IPatternWindow* Target, bool CreateNewWindow, bool Selection);
    // A layout that reaches left of or above the canvas's first pixel column
    // or row moves right or down by whole pixels, tiles, joints, grids and
    // info texts together, to start ElementLayoutMargin inside; returns
    // whether it moved.
    bool ElementLayoutPlace();
    static constexpr double ElementLayoutMargin = 32;
    // In an element window (Target's output mode), places the layout and
    // grows the canvas, where it is smaller, to the layout with its border
    // and sizes the canvas picture; returns whether the layout or the canvas
    // changed. On Opening a side grows only where the layout reaches past
    // it: a canvas that holds its layout stays as saved. Other windows'
    // canvases are their own.
    bool ElementLayoutCover(IPatternWindow* Target, bool Opening = false);

    // ---- Materials window (src/render) --------------------------------------------
    // Refills the material list of the materials window.
    void getMaterials(QWidget* MaterialWindow) const;

    // ---- Rendering (src/render) -----------------------------------------------------
    // Renders the element layout as the options say, on a copy of this
    // document: the document itself is never changed. A finished preview
    // that cannot hold the whole layout logs what it leaves out, and gives
    // that text in Note (otherwise empty).
    RenderResult Render(const RenderOptions& Options, QString* Note = nullptr) const;
    // The scene of one viewport tile: the elements' quads, joints, labels and
    // delimiters, then a progress step per element. False once Cancel was
    // pressed.
    bool AssembleRenderTile(const RenderTileContext& Tile) const;
    // One slice label centred on a joint quad (picture pixels), measured in
    // Target's font; none on a quad of at most two distinct corners.
    void BuildSliceLabel(const platform::Surface& Target, clsDirectX& Engine, const Quad& Points, double OffsetX,
                         double OffsetY, const QString& Text, Colour Color) const;

    // ---- Printing (src/print) ------------------------------------------------------
    // Prints the chosen kinds of objects on the printer the options name, a
    // page per copy. Changes nothing in the document.
    void PrintData(const PrintOptions& Options) const;

    // ---- Zoom ------------------------------------------------------------------
    // ZoomFactor := F / 100 (F in percent); a value that is not finite is
    // refused.
    void Zoom(double F);

private:
    // Kinds of points a transformation of the selection visits.
    enum PointKinds : unsigned { KindUser = 1, KindOutline = 2, KindCross = 4, KindMesh = 8, KindTile = 16 };
    // Applies Op(point, centre) to the selected points of the kinds, each
    // kind about Pivot or, without one, its own centre (src/tools).
    // False, with nothing changed, when a result would not be finite.
    template <class Op>
    bool TransformSelected(unsigned Kinds, const std::optional<Vertex>& Pivot, const Op& Apply);
    // The walk itself; without Write it changes nothing and only tells
    // whether every result is finite.
    template <bool Write, class Op>
    bool WalkSelected(unsigned Kinds, const std::optional<Vertex>& Pivot, const Op& Apply);
    void FlipSelected(IPatternWindow* Target, bool Vertical);
    // Appends one row per outline point FirstPoint..LastPoint to mesh MeshIndex.
    void BuildRadialMesh(std::int32_t MeshIndex, const Segment& Outline, std::int32_t FirstPoint,
                         std::int32_t LastPoint, std::int32_t Steps);

    VertexList UserPoints;
    CowList<Segment> Segments;
    Vertex Symmetry;
    QList<Mesh> Meshes;
    CowList<Element> Elements;
    Grid2D<std::int32_t> ElementMatrix;
    // The first matrix cell of each element, made when first asked for
    // after the matrix changed (src/joints).
    struct ElementCells;
    mutable std::shared_ptr<const ElementCells> CellIndex;
    const ElementCells& ElementCellIndex() const;
    CowList<Material> Materials;
    QList<InfoText> InfoTexts;
    DrawRect DrawArea;
};
