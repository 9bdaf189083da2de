// The editor component's message numbers, styles, markers and flags by their
// published names: the editor window talks to the component through them
// (CQVWndEdit::CallScintilla), and owners that need a request the window does
// not wrap use them too.
#pragma once

namespace qvsci {

// Text.
constexpr unsigned SCI_ADDTEXT = 2001;
constexpr unsigned SCI_ADDSTYLEDTEXT = 2002;
constexpr unsigned SCI_INSERTTEXT = 2003;
constexpr unsigned SCI_CLEARALL = 2004;
constexpr unsigned SCI_CLEARDOCUMENTSTYLE = 2005;
constexpr unsigned SCI_GETLENGTH = 2006;
constexpr unsigned SCI_GETCURRENTPOS = 2008;
constexpr unsigned SCI_GETANCHOR = 2009;
constexpr unsigned SCI_GETSTYLEAT = 2010;
constexpr unsigned SCI_REDO = 2011;
constexpr unsigned SCI_SETUNDOCOLLECTION = 2012;
constexpr unsigned SCI_SETSAVEPOINT = 2014;
constexpr unsigned SCI_GETSTYLEDTEXT = 2015;
constexpr unsigned SCI_CANREDO = 2016;
constexpr unsigned SCI_GETUNDOCOLLECTION = 2019;
constexpr unsigned SCI_GETVIEWWS = 2020;
constexpr unsigned SCI_SETVIEWWS = 2021;
constexpr unsigned SCI_GOTOPOS = 2025;
constexpr unsigned SCI_SETANCHOR = 2026;
constexpr unsigned SCI_GETENDSTYLED = 2028;
constexpr unsigned SCI_STARTSTYLING = 2032;
constexpr unsigned SCI_SETTABWIDTH = 2036;
constexpr unsigned SCI_SETCODEPAGE = 2037;
constexpr unsigned SCI_MARKERDEFINE = 2040;
constexpr unsigned SCI_MARKERSETFORE = 2041;
constexpr unsigned SCI_MARKERSETBACK = 2042;
constexpr unsigned SCI_MARKERADD = 2043;
constexpr unsigned SCI_MARKERGET = 2046;
constexpr unsigned SCI_MARKERNEXT = 2047;
constexpr unsigned SCI_STYLECLEARALL = 2050;
constexpr unsigned SCI_STYLESETFORE = 2051;
constexpr unsigned SCI_STYLESETBACK = 2052;
constexpr unsigned SCI_STYLESETBOLD = 2053;
constexpr unsigned SCI_STYLESETSIZE = 2055;
constexpr unsigned SCI_STYLESETFONT = 2056;
constexpr unsigned SCI_BEGINUNDOACTION = 2078;
constexpr unsigned SCI_ENDUNDOACTION = 2079;
constexpr unsigned SCI_SETINDENT = 2122;
constexpr unsigned SCI_GETCOLUMN = 2129;
constexpr unsigned SCI_SETHSCROLLBAR = 2130;
constexpr unsigned SCI_GETHSCROLLBAR = 2131;
constexpr unsigned SCI_GETLINEENDPOSITION = 2136;
constexpr unsigned SCI_GETREADONLY = 2140;
constexpr unsigned SCI_SETCURRENTPOS = 2141;
constexpr unsigned SCI_GETSELECTIONSTART = 2143;
constexpr unsigned SCI_GETSELECTIONEND = 2145;
constexpr unsigned SCI_GETFIRSTVISIBLELINE = 2152;
constexpr unsigned SCI_GETLINE = 2153;
constexpr unsigned SCI_GETLINECOUNT = 2154;
constexpr unsigned SCI_SETMARGINLEFT = 2155;
constexpr unsigned SCI_SETMARGINRIGHT = 2157;
constexpr unsigned SCI_GETMODIFY = 2159;
constexpr unsigned SCI_SETSEL = 2160;
constexpr unsigned SCI_GETTEXTRANGE = 2162;
constexpr unsigned SCI_POINTXFROMPOSITION = 2164;
constexpr unsigned SCI_POINTYFROMPOSITION = 2165;
constexpr unsigned SCI_LINEFROMPOSITION = 2166;
constexpr unsigned SCI_POSITIONFROMLINE = 2167;
constexpr unsigned SCI_LINESCROLL = 2168;
constexpr unsigned SCI_SCROLLCARET = 2169;
constexpr unsigned SCI_REPLACESEL = 2170;
constexpr unsigned SCI_SETREADONLY = 2171;
constexpr unsigned SCI_CANPASTE = 2173;
constexpr unsigned SCI_CANUNDO = 2174;
constexpr unsigned SCI_EMPTYUNDOBUFFER = 2175;
constexpr unsigned SCI_UNDO = 2176;
constexpr unsigned SCI_CUT = 2177;
constexpr unsigned SCI_COPY = 2178;
constexpr unsigned SCI_PASTE = 2179;
constexpr unsigned SCI_CLEAR = 2180;
constexpr unsigned SCI_SETTEXT = 2181;
constexpr unsigned SCI_GETTEXT = 2182;
constexpr unsigned SCI_GETDIRECTPOINTER = 2185;
constexpr unsigned SCI_SETTARGETSTART = 2190;
constexpr unsigned SCI_GETTARGETSTART = 2191;
constexpr unsigned SCI_SETTARGETEND = 2192;
constexpr unsigned SCI_GETTARGETEND = 2193;
constexpr unsigned SCI_REPLACETARGET = 2194;
constexpr unsigned SCI_REPLACETARGETRE = 2195;
constexpr unsigned SCI_SEARCHINTARGET = 2197;
constexpr unsigned SCI_SETSEARCHFLAGS = 2198;
constexpr unsigned SCI_GETFOLDLEVEL = 2223;
constexpr unsigned SCI_SHOWLINES = 2226;
constexpr unsigned SCI_HIDELINES = 2227;
constexpr unsigned SCI_GETLINEVISIBLE = 2228;
constexpr unsigned SCI_GETFOLDEXPANDED = 2230;
constexpr unsigned SCI_TOGGLEFOLD = 2231;
constexpr unsigned SCI_ENSUREVISIBLE = 2232;
constexpr unsigned SCI_SETFOLDFLAGS = 2233;
constexpr unsigned SCI_SETMARGINTYPEN = 2240;
constexpr unsigned SCI_SETMARGINWIDTHN = 2242;
constexpr unsigned SCI_GETMARGINWIDTHN = 2243;
constexpr unsigned SCI_SETMARGINMASKN = 2244;
constexpr unsigned SCI_GETMARGINMASKN = 2245;
constexpr unsigned SCI_SETMARGINSENSITIVEN = 2246;
constexpr unsigned SCI_SETWRAPMODE = 2268;
constexpr unsigned SCI_GETWRAPMODE = 2269;
constexpr unsigned SCI_TEXTWIDTH = 2276;
constexpr unsigned SCI_SETVSCROLLBAR = 2280;
constexpr unsigned SCI_GETVSCROLLBAR = 2281;
constexpr unsigned SCI_APPENDTEXT = 2282;
constexpr unsigned SCI_SETFOLDMARGINCOLOUR = 2290;
constexpr unsigned SCI_DOCUMENTEND = 2318;
constexpr unsigned SCI_LOWERCASE = 2340;
constexpr unsigned SCI_UPPERCASE = 2341;
constexpr unsigned SCI_LINELENGTH = 2350;
constexpr unsigned SCI_GETVIEWEOL = 2355;
constexpr unsigned SCI_SETVIEWEOL = 2356;
constexpr unsigned SCI_SETMODEVENTMASK = 2359;
constexpr unsigned SCI_GETMODEVENTMASK = 2378;
constexpr unsigned SCI_SELECTIONISRECTANGLE = 2372;
constexpr unsigned SCI_POSITIONBEFORE = 2417;
constexpr unsigned SCI_POSITIONAFTER = 2418;
constexpr unsigned SCI_COPYRANGE = 2419;
constexpr unsigned SCI_SETSELECTIONMODE = 2422;
constexpr unsigned SCI_GETSELECTIONMODE = 2423;
constexpr unsigned SCI_ALLOCATE = 2446;
constexpr unsigned SCI_FINDCOLUMN = 2456;
constexpr unsigned SCI_SETEMPTYSELECTION = 2556;
constexpr unsigned SCI_SETMULTIPLESELECTION = 2563;
constexpr unsigned SCI_SETADDITIONALSELECTIONTYPING = 2565;
constexpr unsigned SCI_SETMULTIPASTE = 2614;
constexpr unsigned SCI_SETMOUSESELECTIONRECTANGULARSWITCH = 2668;
constexpr unsigned SCI_SETIDLESTYLING = 2692;
constexpr unsigned SCI_GETIDLESTYLING = 2693;
constexpr unsigned SCI_SETLEXER = 4001;
constexpr unsigned SCI_GETLEXER = 4002;
constexpr unsigned SCI_COLOURISE = 4003;
constexpr unsigned SCI_SETPROPERTY = 4004;
constexpr unsigned SCI_SETKEYWORDS = 4005;

// Styles every lexer shares.
constexpr int STYLE_DEFAULT = 32;
constexpr int STYLE_LINENUMBER = 33;
constexpr int STYLE_BRACELIGHT = 34;

// Margin types and the folder markers.
constexpr int SC_MARGIN_SYMBOL = 0;
constexpr unsigned SC_MASK_FOLDERS = 0xFE000000u;
constexpr int SC_MARKNUM_FOLDEREND = 25;
constexpr int SC_MARKNUM_FOLDEROPENMID = 26;
constexpr int SC_MARKNUM_FOLDERMIDTAIL = 27;
constexpr int SC_MARKNUM_FOLDERTAIL = 28;
constexpr int SC_MARKNUM_FOLDERSUB = 29;
constexpr int SC_MARKNUM_FOLDER = 30;
constexpr int SC_MARKNUM_FOLDEROPEN = 31;
constexpr int SC_MARK_VLINE = 9;
constexpr int SC_MARK_LCORNER = 10;
constexpr int SC_MARK_TCORNER = 11;
constexpr int SC_MARK_BOXPLUS = 12;
constexpr int SC_MARK_BOXPLUSCONNECTED = 13;
constexpr int SC_MARK_BOXMINUS = 14;
constexpr int SC_MARK_BOXMINUSCONNECTED = 15;
constexpr int SC_FOLDFLAG_LINEAFTER_CONTRACTED = 16;

// Search flags.
constexpr int SCFIND_WHOLEWORD = 2;
constexpr int SCFIND_MATCHCASE = 4;
constexpr int SCFIND_REGEXP = 0x00200000;
constexpr int SCFIND_POSIX = 0x00400000;

// Modification events the window asks for: insertions and deletions.
constexpr int SC_MOD_INSERTTEXT = 0x1;
constexpr int SC_MOD_DELETETEXT = 0x2;

constexpr int SC_CP_UTF8 = 65001;
constexpr int SC_SEL_STREAM = 0;
constexpr int SC_WRAP_NONE = 0;
constexpr int SC_WRAP_WORD = 1;
constexpr int SC_IDLESTYLING_TOVISIBLE = 1;

}  // namespace qvsci
