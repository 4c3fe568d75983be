// The object names of the menus and menu items, by which the code finds,
// ticks and enables them. Each constant holds its own name.
#pragma once

// The macro turns each identifier into a constant whose value is its own spelling, so the name
// used in code cannot drift from the object name it looks up. For example,
// CORVANE_MENU_NAME(mnuFile) expands to a char array mnuFile holding "mnuFile", eight characters
// with the terminator. Because it is declared inline, every file that includes this header shares
// one definition. Because it is constexpr, it can be used at compile time. Names differ by case,
// so MnuFileNew and mnuFileNew are separate constants. The macro is undefined at the end of the
// header, so files that include it cannot use it.
#define CORVANE_MENU_NAME(name) inline constexpr char name[] = #name;

namespace MenuNames {

// The document window's menus.
CORVANE_MENU_NAME(mnuFile)
CORVANE_MENU_NAME(mnuFileNew)
CORVANE_MENU_NAME(mnuFileOpen)
CORVANE_MENU_NAME(mnuFileSave)
CORVANE_MENU_NAME(mnuFileSaveAs)
CORVANE_MENU_NAME(mnuWindowPrint)
CORVANE_MENU_NAME(mnuCanvasProperties)
CORVANE_MENU_NAME(mnuFileProperties)
CORVANE_MENU_NAME(mnuFileProgramSettings)
CORVANE_MENU_NAME(mnuFileClose)

CORVANE_MENU_NAME(mnuEdit)
CORVANE_MENU_NAME(mnuEditUndo)
CORVANE_MENU_NAME(mnuEditRedo)
CORVANE_MENU_NAME(mnuEditCreateSegment)
CORVANE_MENU_NAME(mnuEditPaint)
CORVANE_MENU_NAME(mnuEditPolygon)
CORVANE_MENU_NAME(mnuEditLine)
CORVANE_MENU_NAME(mnuEditCircle)
CORVANE_MENU_NAME(mnuEditInfoText)
CORVANE_MENU_NAME(mnuDelete)

CORVANE_MENU_NAME(mnuEditTransform)
CORVANE_MENU_NAME(mnuTransformMove)
CORVANE_MENU_NAME(mnuTransformRotate)
CORVANE_MENU_NAME(mnuTransformScale)
CORVANE_MENU_NAME(mnuTransformFlipHorizontal)
CORVANE_MENU_NAME(mnuTransformFlipVertical)
CORVANE_MENU_NAME(mnuTransformRotate90)
CORVANE_MENU_NAME(mnuViewMRS)

CORVANE_MENU_NAME(mnuTools)
CORVANE_MENU_NAME(mnuToolsSmooth)
CORVANE_MENU_NAME(mnuToolsRelax)
CORVANE_MENU_NAME(mnuToolsClone)
CORVANE_MENU_NAME(mnuToolsDivide)
CORVANE_MENU_NAME(mnuToolsWeld)
CORVANE_MENU_NAME(mnuToolsReorderSegmentPoints)
CORVANE_MENU_NAME(mnuToolsSelectSegmentOrder)
CORVANE_MENU_NAME(mnuToolsFlipMeshNormals)
CORVANE_MENU_NAME(mnuToolsCondensePoints)
CORVANE_MENU_NAME(mnuToolsRenderElementPreview)

CORVANE_MENU_NAME(mnuSelect)
CORVANE_MENU_NAME(mnuSelectAll)
CORVANE_MENU_NAME(mnuSelectWholeObject)
CORVANE_MENU_NAME(mnuSelectNone)
CORVANE_MENU_NAME(mnuSelectInvert)

CORVANE_MENU_NAME(mnuZoom)
CORVANE_MENU_NAME(mnuViewZoomIn)
CORVANE_MENU_NAME(mnuViewZoomOut)
CORVANE_MENU_NAME(mnuViewFitOnScreen)
CORVANE_MENU_NAME(mnuViewOriginalSize)

CORVANE_MENU_NAME(mnuView)
CORVANE_MENU_NAME(mnuViewPoints)
CORVANE_MENU_NAME(mnuViewPointNumbers)
CORVANE_MENU_NAME(mnuViewObjectGizmo)
CORVANE_MENU_NAME(mnuViewBackGround)
CORVANE_MENU_NAME(mnuViewRulers)
CORVANE_MENU_NAME(mnuViewGuides)
CORVANE_MENU_NAME(mnuViewGrid)
CORVANE_MENU_NAME(mnuSnapToGrid)
CORVANE_MENU_NAME(mnuSnapToGuides)
CORVANE_MENU_NAME(mnuViewRefresh)

CORVANE_MENU_NAME(mnuWindow)
CORVANE_MENU_NAME(mnuWindowDocuments)
CORVANE_MENU_NAME(mnuWindowTileHorizontally)
CORVANE_MENU_NAME(mnuWindowTileVertically)
CORVANE_MENU_NAME(mnuWindowCascade)
CORVANE_MENU_NAME(mnuWindowArrangeIcons)
CORVANE_MENU_NAME(mnuWindowList)
CORVANE_MENU_NAME(mnuViewNavigator)
CORVANE_MENU_NAME(mnuViewGuideDialog)
CORVANE_MENU_NAME(mnuViewSampler)
CORVANE_MENU_NAME(mnuViewMeshOptions)
CORVANE_MENU_NAME(mnuWindowMaterial)
CORVANE_MENU_NAME(mnuViewRenderingOptions)
CORVANE_MENU_NAME(mnuViewHistory)
CORVANE_MENU_NAME(mnuObjectProperties)

CORVANE_MENU_NAME(mnuHelp)
CORVANE_MENU_NAME(mnuHelpUserManual)
CORVANE_MENU_NAME(mnuHelpAbout)

// The frame's own menus, shown while no document window is active; they
// share mnuFile, mnuFileOpen and the Help names with the document window.
CORVANE_MENU_NAME(MnuFileNew)
CORVANE_MENU_NAME(mnuToolsProgramSettings)
CORVANE_MENU_NAME(mnuFileQuit)

}  // namespace MenuNames

#undef CORVANE_MENU_NAME
