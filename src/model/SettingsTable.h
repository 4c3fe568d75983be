// The program settings, one row each: adding a setting is adding its row.
// The globals and their defaults (SettingsValues.h), the loaders and savers
// of the store (shell/modSettings.h) and the controls of the "Settings"
// dialog (shell/frmSettings.h) are all made from these rows.
//
// SETTING(Name, Group, Kind, Default, Tab, Control, Object, Label, Choices...)
//   Name     the key in the store, the global modSettings::Name and the pair
//            modSettings::LoadName / modSettings::SaveName
//   Group    the section of the store
//   Kind     Colour (24 bits, red low), Long (32-bit integer), Count (a
//            32-bit integer of at least 1), Double, Percent (a double whose
//            saver takes a percentage and stores the factor), Text (one of
//            the Choices when the row offers some)
//   Default  the value while the key is absent from the store or holds a
//            value the program cannot use
//   Tab      the dialog tab that shows it (1 to 3); a tab shows its rows in
//            the order they stand here
//   Control  ColourBox, List (editable, offering the Choices), NumberBox,
//            PercentBox (the value times 100 and "%"), SpeedSlider (0 to 250
//            from "Slow" to "Fast", so mirrored), CheckBox (0 or 1)
//   Object   the control's object name
//   Label    the text beside the control (a check box's own text)
#pragma once

// clang-format off
#define CORVANE_SETTINGS(SETTING) \
    SETTING(ColorViewportBG,    "Colors",          Colour,  RGB(120, 120, 120), 1, ColourBox,   picColorViewportBG,       "Viewport Background Color") \
    SETTING(ColorMeshPoint,     "Colors",          Colour,  RGB(255, 0, 0),     1, ColourBox,   picColorMeshPoint,        "Mesh Vertex Color") \
    SETTING(ColorMesh,          "Colors",          Colour,  RGB(0, 0, 0),       1, ColourBox,   picColorMesh,             "Mesh Color") \
    SETTING(ColorMeshGizmo,     "Colors",          Colour,  RGB(0, 255, 255),   1, ColourBox,   picColorMeshGizmo,        "Mesh Gizmo Color") \
    SETTING(ColorElementPoint,  "Colors",          Colour,  RGB(0, 200, 0),     1, ColourBox,   picColorElementPoint,     "Element Vertex Color") \
    SETTING(ColorElement,       "Colors",          Colour,  RGB(0, 0, 0),       1, ColourBox,   picColorElement,          "Element Color") \
    SETTING(ColorJointPoint,    "Colors",          Colour,  RGB(255, 128, 0),   1, ColourBox,   picColorJointPoint,       "Joint Vertex Color") \
    SETTING(ColorJoint,         "Colors",          Colour,  RGB(255, 0, 0),     1, ColourBox,   picColorJoint,            "Joint Color") \
    SETTING(RulerMode,          "RulersAndGuides", Text,    "cm",               2, List,        cboModeRuler,             "Ruler Units", \
            "Pixels", "cm", "mm", "Inch") \
    SETTING(RulerColorBG,       "RulersAndGuides", Colour,  RGB(50, 50, 50),    2, ColourBox,   picColorRulerBG,          "Ruler Background Color") \
    SETTING(RulerColorFG,       "RulersAndGuides", Colour,  RGB(180, 180, 180), 2, ColourBox,   picColorRulerFG,          "Ruler Foreground  Color") \
    SETTING(GuideColor,         "RulersAndGuides", Colour,  RGB(50, 50, 50),    2, ColourBox,   picColorGuide,            "Guide Color") \
    SETTING(ColorGrid,          "Colors",          Colour,  RGB(150, 150, 150), 2, ColourBox,   picColorGrid,             "Grid Color") \
    SETTING(RuleFineGrid,       "RulersAndGuides", Percent, 4.0,                2, PercentBox,  txtRulerFineGrid,         "Display Fine Grid on Zoom") \
    SETTING(DisplayUpdateSpeed, "Display",         Long,    0,                  3, SpeedSlider, SliderDisplayUpdateSpeed, "Display Update Speed") \
    SETTING(DisplaySnapRadius,  "Display",         Double,  5.0,                3, NumberBox,   txtSnapRadius,            "Snap Radius") \
    SETTING(HistorySteps,       "Display",         Count,   255,                3, NumberBox,   txtHistorySteps,          "History Steps") \
    SETTING(DefaultRenderer,    "Display",         Text,    "Hardware",         3, List,        cboRenderer,              "Default Renderer", \
            "Hardware", "DirectX Reference Renderer", "Software (3rd party plugin required)") \
    SETTING(DisplayPopupInfo,   "Display",         Long,    1,                  3, CheckBox,    chkDisplayPopupInfo,      "Display Object Info")
// clang-format on
