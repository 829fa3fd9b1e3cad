// The program's resource tables: dialog templates 100 and 101, menu, accelerator table and
// toolbar 130, and the string table.
#include "res/ResourceData.h"

#include "res/resource.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace res {
namespace {

// ---------------------------------------------------------------------------------------------
// About box (100): 229 x 101 dialog units.
constexpr DialogItem kAboutItems[] = {
    {IDC_STATIC, ControlKind::Icon, "130", 11, 17, 20, 20},
    {IDC_STATIC, ControlKind::Static, "Tavrel Version 1.2", 43, 16, 119, 8},
    {IDC_PRODUCT_LINK, ControlKind::HyperLink, "Tavrel", 43, 28, 86, 8},
    {IDC_STATIC, ControlKind::Static, "Copyright \u00a9 2026 the Tavrel developers", 43, 49, 150, 8},
    {IDC_STATIC, ControlKind::Static, "All rights reserved", 44, 61, 103, 8},
    {IDC_HOMEPAGE_LINK, ControlKind::HyperLink, "", 43, 76, 100, 8},
    {IDOK, ControlKind::PushButton, "OK", 172, 7, 50, 14, StartsGroup | TabStop | DefaultButton},
};

// Main input page (101): 404 x 123 dialog units. The unit lists are wide enough for their longest
// entry closed ("ft (altitude)"), the input group and the button beside it follow them.
constexpr DialogItem kMainPropertiesItems[] = {
    {IDC_UNITS_GROUP, ControlKind::GroupBox, "&Units", 7, 3, 57, 75},
    {IDC_UNITS_SI, ControlKind::RadioButton, "SI (&Metric)", 12, 25, 48, 10, StartsGroup | TabStop},
    {IDC_UNITS_ENGLISH, ControlKind::RadioButton, "En&glish", 12, 45, 39, 10},
    {IDC_INPUT_GROUP, ControlKind::GroupBox, "Input &Data", 73, 3, 241, 75, StartsGroup},
    {IDC_STATIC, ControlKind::Static, "Se&lect function:", 79, 17, 57, 8},
    {IDC_FUNCTION, ControlKind::ComboBox, "", 176, 15, 131, 215, VerticalScroll | TabStop},
    {IDC_LABEL1, ControlKind::Static, "&1. Temperature [Tdb]:", 79, 31, 88, 8},
    {IDC_INPUT1, ControlKind::NumericEdit, "", 176, 30, 66, 13, Border | AutoHScroll | TabStop},
    {IDC_UNIT1, ControlKind::ComboBox, "", 246, 30, 61, 64, VerticalScroll | TabStop},
    {IDC_LABEL2, ControlKind::Static, "&2. Relative Humidity [RH]:", 79, 47, 85, 8},
    {IDC_INPUT2, ControlKind::NumericEdit, "", 176, 45, 66, 13, Border | AutoHScroll | TabStop},
    {IDC_UNIT2, ControlKind::ComboBox, "", 246, 45, 61, 51, VerticalScroll | TabStop},
    {IDC_LABEL3, ControlKind::Static, "&3. Pressure [P]:", 80, 62, 51, 8},
    {IDC_PRESSURE, ControlKind::NumericEdit, "", 176, 60, 66, 13, Border | AutoHScroll | TabStop},
    {IDC_PRESSURE_UNIT, ControlKind::ComboBox, "", 246, 60, 61, 64, VerticalScroll | TabStop},
    {IDC_CALCULATE, ControlKind::PushButton, "&Calculate", 322, 7, 50, 14,
     StartsGroup | TabStop | DefaultButton},
    {IDC_RESULT_GRID, ControlKind::Custom, "", 7, 84, 390, 33, TabStop | Border, "GridCtrl"},
    {IDC_HOMEPAGE_LINK, ControlKind::HyperLink, "", 316, 63, 88, 14, Centered},
};

// The input combinations; each text begins with a blank, as the list has always shown them.
// Entries 22 to 27 complete the pairs of Tdb, Twb, Tdp, RH, W, h, s and v.
constexpr const char* kFunctionEntries[] = {
    " function (Tdb, RH, P)", " function (Tdb, Twb, P)", " function (Tdb, Tdp, P)", " function (Tdb, W, P)",
    " function (Tdb, h, P)",  " function (Tdb, s, P)",   " function (Tdb, v, P)",   " function (Twb, Tdp, P)",
    " function (Twb, RH, P)", " function (Twb, W, P)",   " function (Twb, h, P)",   " function (Twb, s, P)",
    " function (Twb, v, P)",  " function (Tdp, RH, P)",  " function (RH, W, P)",    " function (RH, h, P)",
    " function (RH, s, P)",   " function (RH, v, P)",    " function (W, h, P)",     " function (W, s, P)",
    " function (W, v, P)",    " function (Tdp, h, P)",   " function (Tdp, s, P)",   " function (Tdp, v, P)",
    " function (h, s, P)",    " function (h, v, P)",     " function (s, v, P)",
};
// Entries are tied to their combo box by control identifier, so IDC_FUNCTION must match the item
// in kMainPropertiesItems. The unit boxes IDC_UNIT1, IDC_UNIT2 and IDC_PRESSURE_UNIT have no row
// here, so this table supplies no entries for them.
constexpr DialogListData kMainPropertiesLists[] = {
    {IDC_FUNCTION, kFunctionEntries},
};

// The size of each dialog stands apart from its items, and nothing here checks that they fit. On
// the main page the home page link starts at 316 and is 88 wide, so it ends exactly at the page's
// width of 404; moving or widening it means widening the template as well. The result grid ends at
// 84 + 33 = 117 of 123 units in height. The About box has no combo box and so an empty list table.
constexpr DialogTemplate kDialogs[] = {
    {IDD_ABOUTBOX, "About Tavrel", 229, 101, "MS Sans Serif", 8, kAboutItems, {}},
    {IDD_MAIN_PROPERTIES, "Tavrel Properties", 404, 123, "MS Sans Serif", 8, kMainPropertiesItems,
     kMainPropertiesLists},
};

// ---------------------------------------------------------------------------------------------
// Menu 130.
constexpr MenuItem kSeparator{MenuItem::Separator, "", 0, {}};
// The text after the tab only shows the shortcut. The key itself is bound in kMainAccelerators, so
// a changed shortcut has to be changed in both places. The letter after each & is the item's
// access key and is used once within this menu, which is why Print Preview takes V and Print Setup
// takes R: P already belongs to Print.
constexpr MenuItem kFileMenu[] = {
    {MenuItem::Command, "&New\tCtrl+N", ID_FILE_NEW, {}},
    {MenuItem::Command, "&Open...\tCtrl+O", ID_FILE_OPEN, {}},
    {MenuItem::Command, "&Save\tCtrl+S", ID_FILE_SAVE, {}},
    {MenuItem::Command, "Save &As...", ID_FILE_SAVE_AS, {}},
    kSeparator,
    {MenuItem::Command, "&Import States...", ID_FILE_IMPORT_STATES, {}},
    {MenuItem::Command, "&Export Points...", ID_FILE_EXPORT_POINTS, {}},
    kSeparator,
    {MenuItem::Command, "&Print...\tCtrl+P", ID_FILE_PRINT, {}},
    {MenuItem::Command, "Print Pre&view", ID_FILE_PRINT_PREVIEW, {}},
    {MenuItem::Command, "P&rint Setup...", ID_FILE_PRINT_SETUP, {}},
    kSeparator,
    {MenuItem::Command, "Export C&hart...", ID_FILE_EXPORT_CHART, {}},
    kSeparator,
    {MenuItem::Command, "Recent File", ID_FILE_MRU_FILE1, {}},
    kSeparator,
    {MenuItem::Command, "E&xit", ID_APP_EXIT, {}},
};
// Undo and Copy each answer to a second key that the menu text does not show: kMainAccelerators
// also binds Alt+Backspace to ID_EDIT_UNDO and Ctrl+Insert to ID_EDIT_COPY.
constexpr MenuItem kEditMenu[] = {
    {MenuItem::Command, "&Undo\tCtrl+Z", ID_EDIT_UNDO, {}},
    {MenuItem::Command, "&Redo\tCtrl+Y", ID_EDIT_REDO, {}},
    kSeparator,
    {MenuItem::Command, "&Copy\tCtrl+C", ID_EDIT_COPY, {}},
    {MenuItem::Command, "Copy with &Headers", ID_EDIT_COPY_WITH_HEADERS, {}},
    kSeparator,
    {MenuItem::Command, "&Delete Point(s)\tDel", ID_EDIT_CLEAR, {}},
    {MenuItem::Command, "C&lear Points...", ID_EDIT_CLEAR_ALL, {}},
    {MenuItem::Command, "R&ecall Point", ID_EDIT_RECALL_POINT, {}},
};
// ID_VIEW_CHART appears here, in kMainToolbar and in kStrings. The shared identifier is what links
// the menu item, the button and their texts, so a new command needs the same one in each table.
constexpr MenuItem kViewMenu[] = {
    {MenuItem::Command, "&Toolbar", ID_VIEW_TOOLBAR, {}},
    {MenuItem::Command, "&Status Bar", ID_VIEW_STATUS_BAR, {}},
    kSeparator,
    {MenuItem::Command, "&Chart", ID_VIEW_CHART, {}},
    {MenuItem::Command, "Chart in &h-x Orientation", ID_VIEW_CHART_MOLLIER, {}},
    {MenuItem::Command, "&Join Points on the Chart", ID_VIEW_CHART_JOIN, {}},
    {MenuItem::Command, "&Fit Chart to Points", ID_VIEW_CHART_FIT, {}},
    {MenuItem::Command, "&Default Chart Range", ID_VIEW_CHART_RESET, {}},
};
// The access keys M, S, C, E, T and L differ from one another. Steam uses its second letter
// because S is taken by Sensible Heating/Cooling.
constexpr MenuItem kProcessMenu[] = {
    {MenuItem::Command, "&Mixing...", ID_PROCESS_MIX, {}},
    {MenuItem::Command, "&Sensible Heating/Cooling...", ID_PROCESS_SENSIBLE, {}},
    {MenuItem::Command, "&Cooling Coil...", ID_PROCESS_COIL, {}},
    {MenuItem::Command, "&Evaporative Humidification...", ID_PROCESS_EVAPORATIVE, {}},
    {MenuItem::Command, "S&team Humidification...", ID_PROCESS_STEAM, {}},
    kSeparator,
    {MenuItem::Command, "&Load Between Two Points...", ID_PROCESS_LOAD, {}},
};
constexpr MenuItem kHelpMenu[] = {
    {MenuItem::Command, "Help &Contents", ID_HELP, {}},
    kSeparator,
    {MenuItem::Command, "Report a &Bug", ID_HELP_REPORT_BUG, {}},
    {MenuItem::Command, "Re&quest a Feature", ID_HELP_REQUEST_FEATURE, {}},
    {MenuItem::Command, "Tavrel &News", ID_HELP_NEWS, {}},
    kSeparator,
    {MenuItem::Command, "&About Tavrel...", ID_APP_ABOUT, {}},
};
// The submenus have to be defined above this table, which refers to them. A popup carries
// identifier 0, as separators do, so a search for a command must look at the kind of a row or skip
// 0, and has to descend into the popups, because this level holds no commands.
constexpr MenuItem kMainMenu[] = {
    {MenuItem::Popup, "&File", 0, kFileMenu}, {MenuItem::Popup, "&Edit", 0, kEditMenu},
    {MenuItem::Popup, "&View", 0, kViewMenu}, {MenuItem::Popup, "&Process", 0, kProcessMenu},
    {MenuItem::Popup, "&Help", 0, kHelpMenu},
};

// ---------------------------------------------------------------------------------------------
// Accelerator table 130.
constexpr Accelerator kMainAccelerators[] = {
    {'N', AccelCtrl, ID_FILE_NEW},          {'O', AccelCtrl, ID_FILE_OPEN},
    {'S', AccelCtrl, ID_FILE_SAVE},         {'P', AccelCtrl, ID_FILE_PRINT},
    {'C', AccelCtrl, ID_EDIT_COPY},         {VK_INSERT, AccelCtrl, ID_EDIT_COPY},
    {'Z', AccelCtrl, ID_EDIT_UNDO},         {VK_BACK, AccelAlt, ID_EDIT_UNDO},
    {'Y', AccelCtrl, ID_EDIT_REDO},         {'X', AccelCtrl, ID_EDIT_CUT},
    {VK_DELETE, AccelShift, ID_EDIT_CUT},   {'V', AccelCtrl, ID_EDIT_PASTE},
    {VK_INSERT, AccelShift, ID_EDIT_PASTE}, {VK_F6, AccelNone, ID_NEXT_PANE},
    {VK_F6, AccelShift, ID_PREV_PANE},
};

// Toolbar 130; 0 is a separator.
constexpr int kMainToolbar[] = {
    ID_FILE_NEW, ID_FILE_OPEN,        ID_FILE_SAVE,  0, ID_EDIT_COPY, 0, ID_FILE_PRINT, ID_FILE_PRINT_PREVIEW,
    0,           ID_VIEW_OUTPUT_PANE, ID_VIEW_CHART, 0, ID_APP_ABOUT,
};

// ---------------------------------------------------------------------------------------------
// String table.
struct StringEntry {
    // The key that FindString compares. No symbol is listed twice; with a duplicate, the earlier
    // row would win and the later one would never be returned.
    int id;
    // For a command the text before the newline is the long description and the text after it the
    // short name, as in "Create a new document\nNew". Not every newline is such a divider: in
    // IDP_FILE_CHANGED_ON_DISK it breaks the message into two lines, so whoever splits a text must
    // know which sort it asked for.
    const char* text;
};
// The rows follow no numeric order and need none, since the lookup scans them from the start; a
// new row can go anywhere. Placeholders come in two styles, %1 for an inserted name and %u for the
// page number in AFX_IDS_PRINTPAGENUM, and they have to agree with the code that fills them in.
// The three temperature labels have no closing colon while the other five do, so a caller that
// wants a uniform ending has to handle both.
constexpr StringEntry kStrings[] = {
    {IDR_MAINFRAME, kDocTemplateString},
    {ID_VIEW_OUTPUT_PANE, "Show/Hide Output Pane\nShow/Hide Output Pane"},
    {ID_VIEW_CHART, "Show or hide the psychrometric chart of the points\nShow/Hide Chart"},
    {ID_VIEW_CHART_MOLLIER, "Draw the chart with W to the right and Tdb up (h-x chart)\nh-x Chart"},
    {ID_VIEW_CHART_JOIN, "Join each point on the chart to the next one\nJoin Points"},
    {ID_VIEW_CHART_FIT, "Show the range of the chart that holds every point\nFit to Points"},
    {ID_VIEW_CHART_RESET, "Show the chart's default range\nDefault Range"},
    {ID_FILE_EXPORT_CHART, "Save the chart as a PNG image, an SVG drawing or a PDF document\nExport Chart"},
    {IDS_LABEL_TDB, "Temperature [Tdb]"},
    {IDS_LABEL_RH, "Relative Humidity [RH]:"},
    {IDS_LABEL_TWB, "Temperature [Twb]"},
    {IDS_LABEL_TDP, "Temperature [Tdp]"},
    {IDS_LABEL_W, "Humidity Ratio [W]:"},
    {IDS_LABEL_H, "Enthalpy [h]:"},
    {IDS_LABEL_S, "Entropy [s]:"},
    {IDS_LABEL_V, "Specific Volume [v]:"},
    {ID_HELP_NEWS, "Open the Tavrel news page\nTavrel News"},
    {ID_PROCESS_MIX, "Mix two streams of air: the mixed state and flow\nMixing"},
    {ID_PROCESS_SENSIBLE, "Heat or cool air at constant humidity ratio\nSensible Heating/Cooling"},
    {ID_PROCESS_COIL,
     "Cool and dehumidify air in a coil: loads, condensate, ADP and bypass factor\nCooling Coil"},
    {ID_PROCESS_EVAPORATIVE, "Humidify air adiabatically along its wet bulb\nEvaporative Humidification"},
    {ID_PROCESS_STEAM, "Humidify air with steam\nSteam Humidification"},
    {ID_PROCESS_LOAD, "Sensible, latent and total load between two points\nLoad"},
    {ID_HELP_REPORT_BUG, "Write to the support address to report a bug\nReport a Bug"},
    {ID_HELP_REQUEST_FEATURE, "Write to the support address to ask for a feature\nRequest a Feature"},
    {AFX_IDS_APP_TITLE, "Tavrel"},
    {AFX_IDS_IDLEMESSAGE, "Ready"},
    {ID_FILE_NEW, "Create a new document\nNew"},
    {ID_FILE_OPEN, "Open an existing document\nOpen"},
    {ID_FILE_SAVE, "Save the active document\nSave"},
    {ID_FILE_SAVE_AS, "Save the active document with a new name\nSave As"},
    {ID_FILE_PRINT_SETUP, "Change the printer and printing options\nPrint Setup"},
    {ID_FILE_PRINT, "Print the active document\nPrint"},
    {ID_FILE_PRINT_DIRECT, "Print the active document using current options\nQuick Print"},
    {ID_FILE_PRINT_PREVIEW, "Display full pages\nPrint Preview"},
    {ID_FILE_MRU_FILE1, "Open this document"},
    {ID_FILE_MRU_FILE2, "Open this document"},
    {ID_FILE_MRU_FILE3, "Open this document"},
    {ID_FILE_MRU_FILE4, "Open this document"},
    {ID_EDIT_COPY, "Copy the selection and put it on the Clipboard\nCopy"},
    {ID_EDIT_COPY_WITH_HEADERS,
     "Copy the selection with its columns' headers and units on the first line\nCopy with Headers"},
    {ID_EDIT_UNDO, "Undo the last action\nUndo"},
    {ID_EDIT_REDO, "Redo the previously undone action\nRedo"},
    {ID_EDIT_CLEAR, "Delete the points of the selected rows\nDelete Point(s)"},
    {ID_EDIT_CLEAR_ALL, "Delete every point of the current list, after a question\nClear Points"},
    {ID_EDIT_RECALL_POINT,
     "Put the selected point into the input page as the function (Tdb, RH, P)\nRecall Point as (Tdb, RH, P)"},
    {ID_FILE_EXPORT_POINTS,
     "Write the points of the current list or of both lists to a CSV file\nExport Points"},
    {ID_FILE_IMPORT_STATES, "Calculate the states of a CSV file and add them as points\nImport States"},
    {ID_APP_ABOUT, "Display program information, version number and copyright\nAbout"},
    {ID_APP_EXIT, "Quit the application; prompts to save documents\nExit"},
    {ID_NEXT_PANE, "Switch to the next window pane\nNext Pane"},
    {ID_PREV_PANE, "Switch back to the previous window pane\nPrevious Pane"},
    {ID_INDICATOR_CAPS, "CAP"},
    {ID_INDICATOR_NUM, "NUM"},
    {ID_INDICATOR_SCRL, "SCRL"},
    {ID_VIEW_TOOLBAR, "Show or hide the toolbar\nToggle ToolBar"},
    {ID_VIEW_STATUS_BAR, "Show or hide the status bar\nToggle StatusBar"},
    {AFX_IDP_FAILED_TO_OPEN_DOC, "Failed to open document."},
    {AFX_IDP_FAILED_TO_SAVE_DOC, "Failed to save document."},
    {AFX_IDP_ASK_TO_SAVE, "Save changes to %1?"},
    {AFX_IDP_FAILED_TO_CREATE_DOC, "Failed to create empty document."},
    {AFX_IDP_FILE_BAD_FORMAT, "Unexpected file format."},
    {AFX_IDP_FAILED_MEMORY_ALLOC, "Out of memory."},
    {AFX_IDP_FAILED_TO_START_PRINT, "Could not start print job."},
    {AFX_IDS_PRINTONPORT, "on %1"},
    {AFX_IDS_PRINTPAGENUM, "Page %u"},
    {AFX_IDS_PRINTTITLE, "Printing"},
    {AFX_IDS_UNTITLED, "Untitled"},
    {IDP_FILE_CHANGED_ON_DISK, "The file %1 has been changed by another program.\nOverwrite it?"},
};

} // namespace

// Gives a pointer into the constant table, which lasts as long as the program, so the caller
// neither frees it nor needs to copy the template. Any identifier other than the two dialogs'
// gives nullptr, which has to be checked before use.
const DialogTemplate* FindDialogTemplate(int id) {
    // The loop variable must stay a reference: with a copy, the address returned below would point
    // to a local object that is gone once the function returns.
    for (const DialogTemplate& dialog : kDialogs) {
        if (dialog.id == id) {
            return &dialog;
        }
    }
    return nullptr;
}

// Returns the top level only, the five popups from File to Help; the commands are reached through
// the list that each popup row refers to. IDR_MAINFRAME also names the accelerator table, the
// toolbar and a string, so it is the function called, not the number, that decides which resource
// comes back.
std::span<const MenuItem> FindMenu(int id) {
    if (id == IDR_MAINFRAME) {
        return kMainMenu;
    }
    // An unknown identifier gives an empty span rather than an error, so a loop over the result
    // simply does nothing. A caller that must tell a missing menu apart has to test for emptiness.
    return {};
}

// A row matches only on key and modifier together, as several keys occur twice: Insert copies with
// Ctrl but pastes with Shift, and F6 goes to the next pane on its own and to the previous one with
// Shift. Two keys may also lead to one command, so looking up the shortcut of a command can find
// more than one row.
std::span<const Accelerator> FindAcceleratorTable(int id) {
    if (id == IDR_MAINFRAME) {
        return kMainAccelerators;
    }
    return {};
}

// The buttons stand in the same order as the images of ToolbarImage, but the separators take up
// places in the span and have no image. To get from a position to an image, count only the entries
// that are not 0: ID_VIEW_CHART is at position 10 with three separators before it, which gives 10
// − 3 = 7, the value of TbChart. Moving, adding or removing a button therefore means changing the
// enumeration and the painters of the strip in step.
std::span<const int> FindToolbar(int id) {
    if (id == IDR_MAINFRAME) {
        return kMainToolbar;
    }
    return {};
}

// Returns the stored text as it is, with newline and placeholders still in it; splitting and
// filling in are left to the caller. The pointer refers to constant storage and must not be freed.
const char* FindString(int id) {
    const auto it = std::find_if(std::begin(kStrings), std::end(kStrings),
                                 [id](const StringEntry& entry) { return entry.id == id; });
    // The end iterator must not be dereferenced, hence the test first. A missing identifier gives
    // nullptr, not an empty string: ID_HELP, for one, is in the Help menu but has no row here, so
    // code that looks up the text of a menu command has to allow for null.
    return it == std::end(kStrings) ? nullptr : it->text;
}

} // namespace res
