#pragma once
// Numbers of the editor's resources: menu commands, dialog templates, strings,
// bitmaps and cursors.

// File menu
enum : int {
    IDM_NEW = 2001,
    IDM_OPEN = 2002,
    IDM_SAVE = 2003,
    IDM_SAVEAS = 2004,
    IDM_PRINTCHART = 2005,
    IDM_PRINTINFO = 2006,
    IDM_PRINTERSETUP = 2007,
    IDM_EXIT = 2008,
    IDM_RECENT1 = 2009,
    IDM_RECENT2 = 2010,
    IDM_RECENT3 = 2011,
    IDM_RECENT4 = 2012,
    // Edit menu
    IDM_UNDO = 2013,
    IDM_CUT = 2014,
    IDM_COPY = 2015,
    IDM_PASTE = 2016,
    IDM_CLEAR = 2017,
    IDM_COPYFORMAT = 2018,
    IDM_PASTEFORMAT = 2019,
    IDM_COPYTO = 2020,
    // Select menu
    IDM_SELECTALL = 2021,
    IDM_SELECTLEVELS = 2022,
    IDM_SELECTBRANCH = 2023,
    IDM_SELECTWORKGROUP = 2024,
    IDM_SELECTCOWORKERS = 2025,
    IDM_SELECTMANAGER = 2026,
    IDM_SELECTALLBOXES = 2027,
    IDM_SELECTALLMANAGERS = 2028,
    IDM_SELECTALLNONMANAGERS = 2029,
    IDM_SELECTALLASSISTANTS = 2030,
    IDM_SELECTALLLINES = 2031,
    IDM_SELECTALLDIRECTLINES = 2032,
    IDM_SELECTALLAUXLINES = 2033,
    // View menu
    IDM_ACTUALSIZE = 2034,
    IDM_CURRENTPAGE = 2035,
    IDM_USEDPAGES = 2036,
    IDM_RULERS = 2037,
    IDM_GRID = 2038,
    IDM_STATUSBAR = 2039,
    // Box menu
    IDM_ARRANGEWORKGROUP = 2040,
    IDM_ENTERINFO = 2041,
    IDM_DEFINEFIELDS = 2042,
    IDM_ARRANGEFIELDS = 2043,
    IDM_SPACING = 2044,
    IDM_SIZE = 2045,
    IDM_SHADOWFILLBORDER = 2046,
    IDM_LINEARROW = 2047,
    IDM_TEXT = 2048,
    // Options menu
    IDM_PAGELAYOUT = 2049,
    IDM_CHARTALIGNMENT = 2050,
    IDM_AUTOBOXSIZING = 2051,
    IDM_PROTECTCHART = 2052,
    IDM_SAVEPREFS = 2053,
    IDM_MANUALTOOLS = 2054,
    IDM_AUTOREDRAW = 2055,
    // Help menu
    IDM_HELPINDEX = 2056,
    IDM_HELPKEYBOARD = 2057,
    IDM_HELPCOMMANDS = 2058,
    IDM_HELPPROCEDURES = 2059,
    IDM_HELPUSING = 2060,
    IDM_HELPCONTEXT = 2061,
    IDM_ABOUT = 2062,
    // The protect item while the chart is protected
    IDM_UNPROTECTCHART = 2063,

    IDM_FIRST = IDM_NEW,
    IDM_LAST = IDM_UNPROTECTCHART,

    // Picture window menu
    IDM_PICTURELOAD = 2101,
    IDM_PICTURECLEAR = 2102,
};

// Dialog templates (their help lines are the strings of the same numbers)
enum : int {
    IDD_FILEOPEN = 7000,
    IDD_SHADOWFILLBORDER = 7001,
    IDD_LINEARROW = 7002,
    IDD_FILESAVEAS = 7004,
    IDD_AUTOBOXSIZING = 7011,
    IDD_PRINTSTATUS = 7015,
    IDD_PRINTERSETUP = 7016,
    IDD_PAGELAYOUT = 7017,
    IDD_TEXT = 7018,
    IDD_PROTECTCHART = 7019,
    IDD_ABOUT = 7021,
    IDD_PRINTCHART = 7022,
    IDD_ENTERINFO = 7035,
    IDD_DEFINEFIELDS = 7036,
    IDD_ARRANGEFIELDS = 7037,
    IDD_RENAMEFIELD = 7038,
    IDD_ARRANGEFIELDSSAMPLE = 7039,
    IDD_ARRANGEWORKGROUP = 7041,
    IDD_CHARTALIGNMENT = 7042,
    IDD_SELECTLEVELS = 7045,
    IDD_LABELTEXT = 7046,
    IDD_LOADPICTURE = 7047,
    IDD_BOXSPACING = 7048,
    IDD_BOXSIZE = 7049,
    IDD_PRINTINFO = 7050,
    IDD_SAVEPREFS = 7053,
    IDD_COPYTO = 7054,

    IDD_FIRST = IDD_FILEOPEN,
    IDD_LAST = IDD_SAVEPREFS,
};

// Strings
enum : int {
    IDS_APPNAME = 1000,              // "Quillon", also the settings section
    IDS_SECTION_EXTENSIONS = 1027,   // "Extensions", as the installer writes it
    IDS_EXTENSION_VALUE = 1028,      // "quillon.exe ^.qln"
    IDS_CF_OBJECTS = 1047,           // "QLN Objects"
    IDS_CF_BOXFORMAT = 1048,         // "QLN Box Format"
    IDS_WARNING_PREFIX = 1057,       // "Warning! "
    IDS_KEY_FILE = 1061,             // "File"
    IDS_VIEWINFO_HELP = 1062,
    IDS_HELPFILE = 1099,             // "QUILLON.HLP"
    IDS_HELP_CAPTION = 1100,         // the help viewer's texts
    IDS_HELP_CONTENTS = 1101,
    IDS_HELP_BACK = 1102,
    IDS_HELP_NOFILE = 1103,
    IDS_HELP_NOTOPIC = 1104,
    IDS_KEY_HELPPATH = 1105,         // "HelpPath"
    IDS_HELP_CLOSE = 1106,           // the help viewer's Close button
    IDS_PROTECT_ITEM = 1121,
    IDS_UNPROTECT_ITEM = 1122,
    IDS_EXTENSION_KEY = 4501,        // "qln"
    IDS_KEY_MAXIMIZED = 4999,        // "Maximized"
    IDS_KEY_WINDOW = 4998,           // "Window": the main window's place and size
    IDS_EXT_QLN = 1023,              // ".QLN"; the chart file header is the text after its dot
    IDS_EXT_TXT = 1029,              // ".TXT"
    IDS_FILTER_BMP = 4507,           // "*.BMP"
    IDS_FILTER_QLN = 4508,           // "*.QLN"
    IDS_FILTER_TXT = 4509,           // "*.TXT"
    IDS_FILTER_WMF = 4510,           // "*.WMF"
    IDS_TOPMARK = 4815,              // "-top-"
    IDS_MANAGERNAME = 4816,          // "Manager Name"
    IDS_OPENING_NORMAL = 4868,       // "Opening Normal: "
    IDS_OPENING_OUTLINE = 4869,      // "Opening ASCII Outline: "
    IDS_SAVING_NORMAL = 4870,        // "Saving Normal: "
    IDS_SAVING_OUTLINE = 4871,       // "Saving ASCII Outline: "

    // Error messages
    IDS_ERR_FIRST = 3001,
    IDS_ERR_BOXDIM_CM = 3001,
    IDS_ERR_BOXDIM_IN = 3002,
    IDS_ERR_CREATEFILE = 3003,
    IDS_ERR_OPENCLIPBOARD = 3004,
    IDS_ERR_OPENFILE = 3005,
    IDS_ERR_OPENTEMPFILE = 3006,
    IDS_ERR_CANNOTPRINT = 3007,
    IDS_ERR_READONLY = 3008,
    IDS_ERR_CLIPBOARDEMPTY = 3009,
    IDS_ERR_ENDPAGE = 3010,
    IDS_ERR_FIELDINUSE = 3011,
    IDS_ERR_PASSWORD = 3012,
    IDS_ERR_INVALIDNUMBER = 3013,
    IDS_ERR_MARGINS_IN = 3014,
    IDS_ERR_MARGINS_CM = 3015,
    IDS_ERR_MANUALCHANGES = 3016,
    IDS_ERR_METAFILESIZE = 3017,
    IDS_ERR_FILENAME = 3018,
    IDS_ERR_DISKSPACE = 3019,
    IDS_ERR_DISKSPACEPRINT = 3020,
    IDS_ERR_MEMORY = 3021,
    IDS_ERR_MEMORYNEWCHART = 3022,
    IDS_ERR_MEMORYPRINT = 3023,
    IDS_ERR_MEMORYRUN = 3024,
    IDS_ERR_MEMORYNOTE = 3025,
    IDS_ERR_NUMBERRANGE = 3026,
    IDS_ERR_LINESEGMENTS = 3027,
    IDS_ERR_PAGEDIM_IN = 3028,
    IDS_ERR_PAGEDIM_CM = 3029,
    IDS_ERR_PAGEEXCEEDSPAPER = 3030,
    IDS_ERR_ORIENTATION = 3031,
    IDS_ERR_PRINTERNOTREADY = 3032,
    IDS_ERR_PRINTERFONTS = 3033,
    IDS_ERR_SPACING_CM = 3034,
    IDS_ERR_SPACING_IN = 3035,
    IDS_ERR_STARTPAGE = 3036,
    IDS_ERR_MEMORYOPERATION = 3037,
    IDS_ERR_IMPORTLINE = 3038,
    IDS_ERR_IMPORTFIELDS = 3039,
    IDS_ERR_IMPORTTABS = 3040,
    IDS_ERR_CHARTSIZE = 3041,
    IDS_ERR_PRINTERORIENTATION = 3042,
    IDS_ERR_PRINTERPAPER = 3043,
    IDS_ERR_READFILE = 3044,
    IDS_ERR_FILEFORMAT = 3045,
    IDS_ERR_WRITEFILE = 3046,
    IDS_ERR_LASTFIELD = 3047,
    IDS_ERR_DELETEFIELDS = 3048,
    IDS_ERR_LAST = 3048,

    // Warnings after saving a chart as an ASCII outline
    IDS_WARN_OUTLINE_LINEBREAKS = 3061,
    IDS_WARN_OUTLINE_QUOTES = 3062,
    IDS_WARN_OUTLINE_UNSAVED = 3063,

    // Why a box picture is not shown
    IDS_PIC_OPEN = 3070,
    IDS_PIC_NOTBITMAP = 3071,
    IDS_PIC_FORM = 3072,
    IDS_PIC_DAMAGED = 3073,
    IDS_PIC_NOTSHOWN = 3074,       // "Picture not shown: ", then the name and the reason
    IDS_PIC_TOOLARGE = 3075,

    // Fit to the chart extent
    IDS_FIT_QUESTION = 3100,
    IDS_FIT_LISTS = 3101,             // %1 groups of leaves
    IDS_FIT_COLUMNS_ONE = 3102,       // %1 groups of leaves, %2 groups on the one level above
    IDS_FIT_COLUMNS = 3103,           // %1 groups of leaves, %2 groups on %3 levels above

    // Delimited text (CSV) import
    IDS_CSV_NOHEADING = 3110,
    IDS_CSV_NOMANAGER = 3111,
    IDS_CSV_NOCOLUMN = 3112,          // %1 the column asked for
    IDS_CSV_FAULTS = 3113,            // the first line of the faults, one a line after it
    IDS_CSV_COUNT = 3114,             // %1 line, %2 values, %3 columns
    IDS_CSV_QUOTE = 3115,
    IDS_CSV_MISSING = 3116,           // %1 line, %2 manager
    IDS_CSV_AMBIGUOUS = 3117,         // %1 line, %2 manager, %3 the lines it names
    IDS_CSV_CYCLE = 3118,             // %1 the lines of the circle
    IDS_CSV_SECONDTOP = 3119,         // %1 line, %2 the first line without a manager
    IDS_CSV_DUPLICATEID = 3121,       // %1 line, %2 id, %3 the other line
    IDS_CSV_MORE = 3122,
    IDS_CSV_REPLACED = 3123,          // %1 lines
    IDS_CSV_CUT = 3124,
    IDS_CSV_LINEBREAKS = 3125,
    IDS_CSV_HEADING = 3126,           // %1 the column's number
    IDS_CSV_TOOMANY = 3127,
    IDS_CSV_NOROWS = 3128,
    IDS_CSV_ZERO = 3129,
    IDS_OPENING_DELIMITED = 3130,     // "Opening ASCII Delimited: "
    IDS_CSV_LONEQUOTE = 3131,
    IDS_CSV_SELF = 3132,
    IDS_CSV_NOFIELDS = 3133,
    IDS_FORMAT_DELIMITEDTEXT = 3134,  // "Delimited Text", in the Open dialog's formats
    IDS_FILTER_CSV = 3135,            // "*.CSV"

    // Undo texts; the redo text of undo text n is n + IDS_REDO_OFFSET
    IDS_REDO_OFFSET = 50,
    IDS_UNDO_NOTHING = 4600,
    IDS_UNDO_FRAMEDRAW = 4601,
    IDS_UNDO_LINEDRAW = 4602,
    IDS_UNDO_LABELADD = 4603,
    IDS_UNDO_BOXADD = 4604,
    IDS_UNDO_MULTIBOXADD = 4605,
    IDS_UNDO_PASTE = 4606,
    IDS_UNDO_CUT = 4607,
    IDS_UNDO_CLEAR = 4608,
    IDS_UNDO_SHADOWFILLBORDER = 4609,
    IDS_UNDO_LINEARROW = 4610,
    IDS_UNDO_TEXTSTYLE = 4611,
    IDS_UNDO_INFORMATION = 4612,
    IDS_UNDO_MOVE = 4613,
    IDS_UNDO_RESIZE = 4614,
    IDS_UNDO_BOXMOVE = 4615,
    IDS_UNDO_WORKGROUP = 4616,
    IDS_UNDO_BOXSPACING = 4617,
    IDS_UNDO_BOXSIZE = 4618,
    IDS_UNDO_FIELDARRANGING = 4619,
    IDS_UNDO_AUTOREDRAW = 4620,
    IDS_UNDO_FORMATPASTE = 4621,
    IDS_REDO_FRAMEDRAW = 4651,
    IDS_REDO_LINEDRAW = 4652,
    IDS_REDO_LABELADD = 4653,
    IDS_REDO_BOXADD = 4654,
    IDS_REDO_MULTIBOXADD = 4655,
    IDS_REDO_PASTE = 4656,
    IDS_REDO_CUT = 4657,
    IDS_REDO_CLEAR = 4658,
    IDS_REDO_SHADOWFILLBORDER = 4659,
    IDS_REDO_LINEARROW = 4660,
    IDS_REDO_TEXTSTYLE = 4661,
    IDS_REDO_INFORMATION = 4662,
    IDS_REDO_MOVE = 4663,
    IDS_REDO_RESIZE = 4664,
    IDS_REDO_BOXMOVE = 4665,
    IDS_REDO_WORKGROUP = 4666,
    IDS_REDO_BOXSPACING = 4667,
    IDS_REDO_BOXSIZE = 4668,
    IDS_REDO_FIELDARRANGING = 4669,
    IDS_REDO_AUTOREDRAW = 4670,
    IDS_REDO_FORMATPASTE = 4671,

    IDS_UNTITLED = 1002,             // "(Untitled)"
    IDS_SECTION_WINDOWS = 1003,      // "windows"
    IDS_KEY_DEVICE = 1004,           // "device"
    IDS_DEFAULT_FACE = 1005,         // "Helv"
    IDS_DEFAULT_SIZE = 1006,         // "8"
    IDS_NOTE = 1021,                 // "Note"
    IDS_REPLACE_EXISTING = 1025,     // "Replace existing '"
    IDS_SAVE_CHANGES = 1026,         // "Save changes in '"
    IDS_PRINT_DOCNAME = 1030,        // "Quillon: Printing"
    IDS_ON = 1033,                   // " on "
    IDS_SECTION_DEVICES = 1036,      // "devices"
    IDS_TITLE_SEPARATOR = 1050,      // " - "
    IDS_CHART = 1054,                // "Chart"
    IDS_SORRY_PREFIX = 1056,         // "Sorry! "
    IDS_SAMPLE_TEXT = 1063,          // "abcdefghijkl"
    IDS_PROTECT_CAPTION = 1125,
    IDS_UNPROTECT_CAPTION = 1126,
    IDS_PRINTCHART_STATUS = 1129,
    IDS_PRINTINFO_STATUS = 1130,
    IDS_NOW_PRINTING = 1131,
    IDS_PAGE_WORD = 1132,            // " page "
    IDS_BOX_WORD = 1133,             // " box "
    IDS_OF_WORD = 1134,              // " of "
    IDS_ON_THE = 1135,               // " on the "
    IDS_PROTECT_PROMPT = 1140,
    IDS_UNPROTECT_PROMPT = 1141,
    IDS_ABOUT_VERSION = 1142,        // "USA Version 1.01"
    IDS_ARROW_SMALL = 4503,
    IDS_ARROW_MEDIUM = 4504,
    IDS_ARROW_LARGE = 4505,
    IDS_NONE = 4506,                 // "-none-"
    IDS_FIELD_MARKER = 4715,         // "-"
    IDS_ALIGN_LEFT = 4717,
    IDS_ALIGN_CENTER = 4718,
    IDS_ALIGN_RIGHT = 4719,
    IDS_LABELS_ITEM = 4720,          // "-labels-"
    IDS_ALIGN_JUSTIFY = 4721,
    IDS_SAMPLE_FACE = 4722,          // "Sample Text": the Text dialog's sample without a font
    IDS_KEY_GRID = 4802,
    IDS_KEY_RULERS = 4803,
    IDS_KEY_STATUSBAR = 4804,
    IDS_PREFFILE = 4805,             // "QUILLON.PRF"
    IDS_MULTIADD = 4807,             // "Adding multiple boxes: "
    IDS_MULTIADD_CANCELLED = 4808,
    IDS_BOXES = 4809,                // " boxes"
    IDS_SAVING_PREFS = 4811,
    IDS_FORMAT_DELIMITED = 4812,
    IDS_FORMAT_FIXED = 4813,
    IDS_FORMAT_TAB = 4814,
    IDS_KEY_PREFPATH = 4817,
    IDS_FORMAT_NORMAL = 4818,
    IDS_FORMAT_OUTLINE = 4819,
    IDS_FORMAT_METAFILE = 4820,
    IDS_PICTURE = 4821,
    IDS_LEVELS_IN_CHART = 4825,
    IDS_LOADPICTURE_TITLE = 4826,
    IDS_COPYTO_TITLE = 4827,
    IDS_FORMAT_BITMAP = 4828,
    IDS_PAPER_FIRST = 4829,          // the 20 paper sizes in list order
    IDS_PAPER_LAST = 4848,
    IDS_THICKNESS_FIRST = 4851,      // "-hairline-" to "4 pt"
    IDS_THICKNESS_LAST = 4856,
    IDS_SOLID = 4857,                // "-solid-"
    IDS_BOX = 4858,                  // " box"
    IDS_LEVEL = 4859,
    IDS_LEVELS = 4860,
    IDS_PAGE = 4861,                 // "Page "
    IDS_SELECTED = 4862,
    IDS_VIEWINFO_CAPTION = 4863,
    IDS_PERCENT_COMPLETE = 4873,
    IDS_INCHES = 4902,
    IDS_CENTIMETERS = 4903,
    IDS_COMPRESSED_MARK = 4905,      // "(c)"
    IDS_CAPS = 4908,
    IDS_NUM = 4909,
    IDS_COUNTS_SAMPLE = 4910,
    IDS_PAGE_SAMPLE = 4911,
    IDS_POPUP_SYSTEM = 4950,
    IDS_POPUP_FILE = 4956,
    IDS_POPUP_EDIT = 4957,
    IDS_POPUP_SELECT = 4958,
    IDS_POPUP_VIEW = 4959,
    IDS_POPUP_OPTIONS = 4960,
    IDS_POPUP_BOX = 4961,
    IDS_POPUP_HELP = 4963,
    IDS_STATUS_CONTEXTHELP = 4965,
    IDS_STATUS_LINEDRAW = 4966,
    IDS_STATUS_PASTE = 4967,
    IDS_STATUS_MOVEBOXES = 4968,
    IDS_MESSAGE_HELPLINE = 7051,     // "For more information about this message, press [F1]"
    IDS_VIEWINFO_ITEM = 4864,        // "&View Information...\tEnter"
    IDS_ENTERINFO_ITEM = 4865,       // "&Enter Information...\tEnter"

    // Arrangement style names, 5000 + style code
    IDS_ARRANGE_FIRST = 5000,
    IDS_ARRANGE_HORIZONTAL = 5000,
    IDS_ARRANGE_HORIZONTAL2 = 5001,
    IDS_ARRANGE_HORIZONTAL4 = 5002,
    IDS_ARRANGE_VERTICAL1 = 5003,
    IDS_ARRANGE_VERTICAL2 = 5004,
    IDS_ARRANGE_VERTICAL4 = 5005,
    IDS_ARRANGE_STAGGERED = 5006,
    IDS_ARRANGE_LIST = 5007,
    IDS_ARRANGE_FRAMEDLIST = 5008,
    IDS_ARRANGE_LAST = 5008,
};

// Cursors
enum : int {
    IDC_CONTEXTHELP = 9001,
    IDC_RESIZEWE = 9002,       // resize handles 4 and 5
    IDC_RESIZENS = 9003,       // handles 2 and 7
    IDC_RESIZENWSE = 9004,     // handles 1 and 8
    IDC_RESIZENESW = 9005,     // handles 3 and 6
    IDC_DRAG = 9006,         // placing a label, moving a selection, dragging fields
    IDC_POINTERTOOL = 9007,
    IDC_FRAMETOOL = 9008,
    IDC_LINETOOL = 9009,
    IDC_LABELTOOL = 9010,
    IDC_MOVEBOXES = 9011,
    IDC_PASTEBOXES = 9012,
    IDC_REFUSED = 9013,
};

// Numbered bitmaps
enum : int {
    IDB_ARRANGE_FIRST = 5000,        // 5000 + arrangement style code
    IDB_ARRANGE_LAST = 5008,
    IDB_ALIGNMENTPAGE = 5009,
    IDB_ABOUTFIGURE = 5042,
    IDB_ABOUTFIGUREMONO = 5043,
    IDB_GRAYED = 5044,               // washed over disabled style samples
    IDB_GREEKING = 9000,
};
