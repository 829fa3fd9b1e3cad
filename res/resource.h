// Resource identifiers of the program: dialogs, controls, menus, bitmaps, icons, strings and
// commands. Plain integer constants, so that every layer can include this header.
#pragma once

// Dialog templates.
inline constexpr int IDD_ABOUTBOX = 100;
inline constexpr int IDD_MAIN_PROPERTIES = 101; ///< the main input page ("Tavrel Properties")

// Controls of the main input page (template 101).
inline constexpr int IDC_STATIC = -1;         ///< labels that nobody addresses
inline constexpr int IDC_UNITS_GROUP = 102;   ///< group box "&Units"
inline constexpr int IDC_UNITS_SI = 103;      ///< radio "SI (&Metric)", starts the group
inline constexpr int IDC_UNITS_ENGLISH = 104; ///< radio "En&glish"
inline constexpr int IDC_INPUT_GROUP = 105;   ///< group box "Input &Data"
inline constexpr int IDC_FUNCTION = 106;      ///< drop-down list of the input combinations
inline constexpr int IDC_INPUT1 = 107;        ///< first input (numeric edit)
inline constexpr int IDC_UNIT1 = 108;         ///< unit of the first input
inline constexpr int IDC_INPUT2 = 109;        ///< second input (numeric edit)
inline constexpr int IDC_UNIT2 = 110;         ///< unit of the second input
inline constexpr int IDC_CALCULATE = 111;     ///< default push button "&Calculate"
inline constexpr int IDC_RESULT_GRID = 113;   ///< the property table (grid control)
inline constexpr int IDC_LABEL1 = 114;        ///< label of the first input
inline constexpr int IDC_LABEL2 = 115;        ///< label of the second input
inline constexpr int IDC_HOMEPAGE_LINK = 116; ///< link to the home page (input page and About box)
inline constexpr int IDC_PRODUCT_LINK = 117;  ///< link to the product page (About box)
inline constexpr int IDC_LABEL3 = 118;        ///< label of the pressure
inline constexpr int IDC_PRESSURE = 120;      ///< pressure (numeric edit)
inline constexpr int IDC_PRESSURE_UNIT = 121; ///< unit of the pressure

// Standard dialog buttons.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;

// Menu, accelerators, toolbar and frame icon of the document template; other images.
inline constexpr int IDR_MAINFRAME = 130;
inline constexpr int IDB_TABIMAGES = 133; ///< bitmap: tab images
inline constexpr int IDI_APPICON = 134;   ///< icon: the application icon
inline constexpr int IDB_CLOSEPANE = 135; ///< bitmap: close glyph of the output pane (18 x 15)
inline constexpr int ID_CLOSE_PANE = 135; ///< command of the output pane's close button

// Input labels in the string table (the function classes set them when they are activated).
inline constexpr int IDS_LABEL_TDB = 32774; ///< "Temperature [Tdb]"
inline constexpr int IDS_LABEL_RH = 32775;  ///< "Relative Humidity [RH]:"
inline constexpr int IDS_LABEL_TWB = 32776; ///< "Temperature [Twb]"
inline constexpr int IDS_LABEL_TDP = 32777; ///< "Temperature [Tdp]"
inline constexpr int IDS_LABEL_W = 32778;   ///< "Humidity Ratio [W]:"
inline constexpr int IDS_LABEL_H = 32779;   ///< "Enthalpy [h]:"
inline constexpr int IDS_LABEL_S = 32780;   ///< "Entropy [s]:"
inline constexpr int IDS_LABEL_V = 32781;   ///< "Specific Volume [v]:"

// Framework strings.
inline constexpr int AFX_IDS_APP_TITLE = 57344;             ///< "Tavrel"
inline constexpr int AFX_IDS_IDLEMESSAGE = 57345;           ///< "Ready"
inline constexpr int AFX_IDP_FAILED_TO_OPEN_DOC = 61700;    ///< "Failed to open document."
inline constexpr int AFX_IDP_FAILED_TO_SAVE_DOC = 61701;    ///< "Failed to save document."
inline constexpr int AFX_IDP_ASK_TO_SAVE = 61702;           ///< "Save changes to %1?"
inline constexpr int AFX_IDP_FAILED_TO_CREATE_DOC = 61703;  ///< "Failed to create empty document."
inline constexpr int AFX_IDP_FILE_BAD_FORMAT = 61704;       ///< "Unexpected file format."
inline constexpr int AFX_IDP_FAILED_MEMORY_ALLOC = 61705;   ///< "Out of memory."
inline constexpr int AFX_IDP_FAILED_TO_START_PRINT = 61706; ///< "Could not start print job."
inline constexpr int AFX_IDS_PRINTONPORT = 61707;           ///< "on %1" (progress window)
inline constexpr int AFX_IDS_PRINTPAGENUM = 61708;          ///< "Page %u"
inline constexpr int AFX_IDS_PRINTTITLE = 61709;            ///< "Printing"
inline constexpr int AFX_IDS_UNTITLED = 61710;              ///< "Untitled"
/// "The file %1 has been changed by another program.\nOverwrite it?" (Save of a file changed on disk)
inline constexpr int IDP_FILE_CHANGED_ON_DISK = 61711;

// Commands of menu 130, the toolbar and the accelerator table.
inline constexpr int ID_FILE_NEW = 57600;
inline constexpr int ID_FILE_OPEN = 57601;
inline constexpr int ID_FILE_CLOSE = 57602;
inline constexpr int ID_FILE_SAVE = 57603;
inline constexpr int ID_FILE_SAVE_AS = 57604;
inline constexpr int ID_FILE_PAGE_SETUP = 57605;
inline constexpr int ID_FILE_PRINT_SETUP = 57606;
inline constexpr int ID_FILE_PRINT = 57607;
inline constexpr int ID_FILE_PRINT_DIRECT = 57608;
inline constexpr int ID_FILE_PRINT_PREVIEW = 57609;
inline constexpr int ID_FILE_MRU_FILE1 = 57616;
inline constexpr int ID_FILE_MRU_FILE2 = 57617;
inline constexpr int ID_FILE_MRU_FILE3 = 57618;
inline constexpr int ID_FILE_MRU_FILE4 = 57619;
inline constexpr int ID_EDIT_CLEAR = 57632;     ///< Edit > Delete Point(s) (and the Delete key in the tables)
inline constexpr int ID_EDIT_CLEAR_ALL = 57633; ///< Edit > Clear Points
inline constexpr int ID_EDIT_COPY = 57634;
inline constexpr int ID_EDIT_CUT = 57635;
inline constexpr int ID_EDIT_PASTE = 57637;
inline constexpr int ID_EDIT_UNDO = 57643;
inline constexpr int ID_EDIT_REDO = 57644;
inline constexpr int ID_APP_ABOUT = 57664;
inline constexpr int ID_APP_EXIT = 57665;
inline constexpr int ID_HELP = 57670;
inline constexpr int ID_NEXT_PANE = 57680;
inline constexpr int ID_PREV_PANE = 57681;
inline constexpr int ID_VIEW_TOOLBAR = 59392;
inline constexpr int ID_VIEW_STATUS_BAR = 59393;
inline constexpr int ID_VIEW_OUTPUT_PANE = 32772;
inline constexpr int ID_HELP_NEWS = 32782;
inline constexpr int ID_HELP_REPORT_BUG = 32783;
inline constexpr int ID_HELP_REQUEST_FEATURE = 32784;
// Process menu: one dialog per air-conditioning process.
inline constexpr int ID_PROCESS_MIX = 32800;
inline constexpr int ID_PROCESS_SENSIBLE = 32801;
inline constexpr int ID_PROCESS_COIL = 32802;
inline constexpr int ID_PROCESS_EVAPORATIVE = 32803;
inline constexpr int ID_PROCESS_STEAM = 32804;
inline constexpr int ID_PROCESS_LOAD = 32805;
inline constexpr int ID_EDIT_RECALL_POINT = 32785;      ///< a point's state back into the input page
inline constexpr int ID_FILE_EXPORT_POINTS = 32786;     ///< the points to a CSV file
inline constexpr int ID_FILE_IMPORT_STATES = 32787;     ///< states of a CSV file calculated as points
inline constexpr int ID_EDIT_COPY_WITH_HEADERS = 32788; ///< the selection, its columns' headers first
// The chart view's commands.
inline constexpr int ID_VIEW_CHART = 32900;         ///< show or hide the chart view
inline constexpr int ID_VIEW_CHART_MOLLIER = 32901; ///< the h–x orientation (W right, Tdb up)
inline constexpr int ID_VIEW_CHART_JOIN = 32902;    ///< a line from each point to the next
inline constexpr int ID_VIEW_CHART_FIT = 32903;     ///< the range that holds every point
inline constexpr int ID_VIEW_CHART_RESET = 32904;   ///< the default range
inline constexpr int ID_FILE_EXPORT_CHART = 32905;  ///< the chart to a PNG, SVG or PDF file

// Status-bar indicators (key-state panes).
inline constexpr int ID_INDICATOR_CAPS = 59137; ///< "CAP"
inline constexpr int ID_INDICATOR_NUM = 59138;  ///< "NUM"
inline constexpr int ID_INDICATOR_SCRL = 59139; ///< "SCRL"
inline constexpr int ID_SEPARATOR = 0;          ///< the message pane in an indicator list

// Window identifiers of the frame's children.
inline constexpr int AFX_IDW_TOOLBAR = 59392;
inline constexpr int AFX_IDW_STATUS_BAR = 59393;
inline constexpr int AFX_IDW_PANE_FIRST = 59648; ///< first splitter pane (hexadecimal E900)
inline constexpr int AFX_IDW_PANE_LAST = 59903;
inline constexpr int IDC_PROPERTY_TAB = 29029; ///< tab control of the property view
inline constexpr int IDC_OUTPUT_TABS = 124;    ///< work tab of the output pane
inline constexpr int IDC_GRID_SI = 1;          ///< SI result table of the output pane
inline constexpr int IDC_GRID_ENGLISH = 2;     ///< English result table of the output pane
inline constexpr int IDC_GRID_PROCESSES = 3;   ///< process table of the output pane
inline constexpr int IDC_CAPTION_BAR = 65535;  ///< caption bar of the output pane
