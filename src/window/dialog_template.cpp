// The run-status dialog, 503 x 386 dialog units: 7 group boxes, 64 labels, 45
// fields, 10 buttons and the progress bar, one line a control, in the order of
// the dialog's rows. Fields are single-line, bordered and read-only; only
// those marked with a tab stop, and the buttons, take the keyboard focus.
#include "window/dialog_template.h"

namespace tv {

namespace {

using K = ControlKind;
using A = TextAlign;
// The window code reads this column in its field branch alone: labels are set left whatever their
// row says, and group boxes, buttons and the progress bar are never asked for it. Changing L on a
// label row therefore leaves the window as it is, while on a field row it moves the text. Fields
// are also centred vertically by alignment_of, whatever their vcentre value, because that last
// column is read for labels alone.
constexpr A L = A::left;
// Right alignment is given to five fields: the percentage 1049 and the run times 1025, 1026, 1027
// and 1052. Their texts end at the right edge of the box, next to the unit label where there is
// one: 1049 ends at 134 + 25 = 159 and its "%" starts at 161. The four run times share x = 397 and
// width 33, so they all end at 430 units, which is (430 * 6 + 2) / 4 = 645 pixels. Moving or
// widening one of them alone would break that column.
constexpr A R = A::right;
constexpr A C = A::centred;

// Positions count from the dialog's corner, not from the enclosing group box, so moving a box
// means moving its rows too. A positive id must occur once: the window keys its widgets by it, so
// a second row would take over the first one's updates, and an update for an id absent here is
// dropped. Row order is the order of creation, which Qt takes as the tab order: 1049, 1052, 1035,
// 1054, then the buttons from Run to Highest. An & marks a button's Alt letter; the ten letters
// all differ, and a new caption must keep that.
constexpr ControlTemplate controls[] = {
    // kind          id     caption                                      x    y    w    h  align tab   vcentre
    {K::group_box,   -1,   "Time Parameters",                            2,   2, 194, 139, L, false, false},
    {K::label,       -1,   "Gregorian date",                             6,  15,  48,   8, L, false, false},
    {K::field,     1003,   "",                                          82,  12,  89,  12, C, false, false},
    {K::label,       -1,   "Julian date",                                6,  30,  35,   8, L, false, false},
    {K::field,     1002,   "",                                          82,  27,  35,  12, L, false, false},
    {K::label,       -1,   "days",                                     118,  29,  16,   8, L, false, false},
    {K::field,     1013,   "",                                         139,  27,  32,  12, L, false, false},
    {K::label,       -1,   "hours",                                    173,  28,  18,   8, L, false, false},
    {K::label,       -1,   "Elapsed time",                               6,  44,  41,   8, L, false, false},
    {K::field,     1014,   "",                                          82,  41,  35,  12, L, false, false},
    {K::label,       -1,   "days",                                     118,  43,  16,   8, L, false, false},
    {K::field,     1017,   "",                                         139,  41,  32,  12, L, false, false},
    {K::label,       -1,   "hours",                                    173,  43,  18,   8, L, false, false},
    {K::label,       -1,   "Timestep",                                   6,  58,  30,   8, L, false, false},
    {K::field,     1005,   "",                                          82,  56,  35,  12, L, false, false},
    {K::label,       -1,   "sec at",                                   118,  58,  20,   8, L, false, false},
    {K::field,     1007,   "",                                         139,  56,  32,  12, L, false, false},
    {K::label,       -1,   "(k,i)",                                    173,  58,  12,   8, L, false, false},
    {K::label,       -1,   "Minimum timestep",                           7,  72,  56,   8, L, false, false},
    {K::field,     1000,   "",                                          82,  70,  35,  12, L, false, false},
    {K::label,       -1,   "sec at",                                   118,  72,  20,   8, L, false, false},
    {K::field,     1001,   "",                                         139,  70,  32,  12, L, false, false},
    {K::label,       -1,   "(k,i)",                                    173,  72,  12,   8, L, false, false},
    {K::label,       -1,   "at",                                        49,  87,   8,   8, L, false, false},
    {K::field,     1016,   "",                                          82,  84,  35,  12, L, false, false},
    {K::label,       -1,   "days",                                     118,  86,  16,   8, L, false, false},
    {K::field,     1015,   "",                                         139,  84,  32,  12, L, false, false},
    {K::label,       -1,   "hours",                                    173,  86,  18,   8, L, false, false},
    {K::label,       -1,   "Average timestep",                           7, 100,  56,   8, L, false, false},
    {K::field,     1008,   "",                                          82,  99,  35,  12, L, false, false},
    {K::label,       -1,   "sec",                                      118, 101,  12,   8, L, false, false},
    {K::label,       -1,   "# of iterations",                            7, 115,  44,   8, L, false, false},
    {K::field,     1039,   "",                                          82, 113,  35,  12, L, false, false},
    {K::label,       -1,   "# of timestep violations",                   7, 129,  73,   8, L, false, false},
    {K::field,     1009,   "",                                          82, 127,  35,  12, L, false, false},
    {K::label,       -1,   "=",                                        123, 129,   8,   8, L, false, false},
    {K::field,     1049,   "",                                         134, 127,  25,  12, R, true,  false},
    {K::label,       -1,   "%",                                        161, 128,   8,   8, L, false, false},

    {K::group_box,   -1,   "Meteorological Parameters",                197,   2, 163, 139, L, false, false},
    {K::label,       -1,   "Air temperature",                          201,  15,  48,   8, L, false, false},
    {K::field,     1010,   "",                                         277,  13,  30,  12, L, false, false},
    {K::label,       -1,   "deg C",                                    308,  15,  20,   8, L, false, false},
    {K::label,       -1,   "Dew point temperature",                    201,  31,  72,   8, L, false, false},
    {K::field,     1018,   "",                                         277,  29,  30,  12, L, false, false},
    {K::label,       -1,   "deg C",                                    308,  31,  20,   8, L, false, false},
    {K::label,       -1,   "Wind speed",                               201,  46,  39,   8, L, false, false},
    {K::field,     1020,   "",                                         277,  44,  30,  12, L, false, false},
    {K::label,       -1,   "m/s",                                      309,  47,  13,   8, L, false, false},
    {K::label,       -1,   "Wind direction",                           201,  62,  46,   8, L, false, false},
    {K::field,     1019,   "",                                         277,  60,  30,  12, L, false, false},
    {K::label,       -1,   "radians",                                  309,  63,  24,   8, L, false, false},
    {K::label,       -1,   "Cloud cover",                              201,  79,  39,   8, L, false, false},
    {K::field,     1022,   "",                                         277,  76,  30,  12, L, false, false},
    {K::label,       -1,   "0-10",                                     309,  79,  15,   8, L, false, false},
    {K::label,       -1,   "Equilibrium temperature",                  201,  95,  74,   8, L, false, false},
    {K::field,     1021,   "",                                         277,  92,  30,  12, L, false, false},
    {K::label,       -1,   "deg C",                                    309,  95,  20,   8, L, false, false},
    {K::label,       -1,   "Surface heat exchange",                    201, 110,  75,   8, L, false, false},
    {K::field,     1023,   "",                                         277, 108,  30,  12, L, false, false},
    {K::label,       -1,   "W/m^2/deg C",                              309, 110,  47,   8, L, false, false},
    {K::label,       -1,   "Solar radiation",                          201, 126,  46,   8, L, false, false},
    {K::field,     1024,   "",                                         277, 124,  30,  12, L, false, false},
    {K::label,       -1,   "W/m^2",                                    309, 126,  25,   8, L, false, false},

    {K::group_box,   -1,   "Run Times",                                362,   2,  84,  67, L, false, false},
    {K::label,       -1,   "Start",                                    365,  14,  16,   8, L, false, false},
    {K::field,     1025,   "",                                         397,  13,  33,  12, R, false, false},
    {K::label,       -1,   "Current",                                  365,  28,  24,   8, L, false, false},
    {K::field,     1026,   "",                                         397,  26,  33,  12, R, false, false},
    {K::label,       -1,   "End",                                      366,  41,  14,   8, L, false, false},
    {K::field,     1027,   "",                                         397,  39,  33,  12, R, false, false},
    {K::label,       -1,   "CPU",                                      366,  53,  16,   8, L, false, false},
    {K::field,     1052,   "",                                         397,  51,  33,  12, R, true,  false},
    {K::label,       -1,   "min",                                      432,  53,  12,   8, L, false, false},

    {K::group_box,   -1,   "Water Surface",                            362,  72, 139,  69, L, false, false},
    {K::label,       -1,   "Surface layer",                            366,  88,  42,   8, L, false, false},
    {K::field,     1029,   "",                                         444,  86,  41,  12, L, false, false},
    {K::label,       -1,   "k",                                        489,  88,   8,   8, L, false, false},
    {K::label,       -1,   "Water surface elevation",                  366, 101,  76,   8, L, false, false},
    {K::field,     1012,   "",                                         444,  99,  41,  12, L, false, false},
    {K::label,       -1,   "m",                                        488, 100,   8,   8, L, false, false},
    {K::label,       -1,   "Minimum deviation",                        366, 114,  59,   8, L, false, false},
    {K::field,     1011,   "",                                         444, 112,  41,  12, L, false, false},
    {K::label,       -1,   "m",                                        488, 114,   8,   8, L, false, false},
    {K::label,       -1,   "at segment",                               389, 126,  36,   8, L, false, false},
    {K::field,     1028,   "",                                         444, 125,  41,  12, L, false, false},
    {K::label,       -1,   "i",                                        491, 127,   8,   8, L, false, false},

    {K::group_box,   -1,   "Inflow/Outflow",                             2, 144, 498, 179, L, false, false},
    {K::label,       -1,   "Branch flow, m^3/s",                         8, 158,  62,   8, L, false, false},
    {K::field,     1034,   "",                                         135, 156, 363,  12, L, false, false},
    {K::label,       -1,   "Branch temperature, deg C",                  8, 171,  86,   8, L, false, false},
    {K::field,     1033,   "",                                         135, 169, 364,  12, L, false, false},
    {K::label,       -1,   "Distributed tributary flow, m^3/s",          8, 185, 100,   8, L, false, false},
    {K::field,     1032,   "",                                         135, 182, 365,  12, L, false, false},
    {K::label,       -1,   "Distributed tributary temperature, deg C",   8, 198, 123,   8, L, false, false},
    {K::field,     1030,   "",                                         135, 195, 365,  12, L, false, false},
    {K::label,       -1,   "Tributary flow, m^3/s",                      8, 211,  67,   8, L, false, false},
    {K::field,     1031,   "",                                         135, 208, 365,  12, L, false, false},
    {K::label,       -1,   "Tributary inflow temperature, deg C",        8, 224, 104,   8, L, false, false},
    {K::field,     1035,   "",                                         135, 221, 365,  12, L, true,  false},
    {K::label,       -1,   "Spillway flow, m^3/s",                       8, 238,  65,   8, L, false, false},
    {K::field,     1055,   "",                                         135, 235, 365,  12, L, false, false},
    {K::label,       -1,   "Gate flow, m^3/s",                           8, 251,  65,   8, L, false, false},
    {K::field,     1047,   "",                                         135, 249, 365,  12, L, false, false},
    {K::label,       -1,   "Pump flow, m^3/s",                           9, 266,  65,   8, L, false, false},
    {K::field,     1056,   "",                                         135, 261, 365,  12, L, false, false},
    {K::label,       -1,   "Pipe flow, m^3/s",                           9, 281,  65,   8, L, false, false},
    {K::field,     1058,   "",                                         135, 275, 365,  12, L, false, false},
    {K::label,       -1,   "Outlet structure flow, m^3/s",               9, 296,  84,   8, L, false, false},
    {K::field,     1037,   "",                                         135, 291, 365,  12, L, false, false},
    {K::label,       -1,   "Withdrawal flow, m^3/s",                     9, 308,  72,   8, L, false, false},
    {K::field,     1046,   "",                                         135, 305, 365,  12, L, false, false},

    {K::label,       -1,   "Model run directory",                        2, 329,  58,   8, L, false, true},
    {K::field,     1054,   "",                                          60, 328, 440,  14, L, true,  false},
    {K::group_box,   -1,   "Status",                                     2, 340, 248,  27, L, false, false},
    {K::field,     1038,   "",                                           2, 351, 240,  12, C, false, false},

    {K::button,    1040,   "&Run",                                     448,   5,  51,  15, C, true,  false},
    {K::button,    1036,   "&Stop",                                    448,  22,  51,  14, C, true,  false},
    {K::button,    1042,   "R&estart",                                 448,  39,  52,  14, C, true,  false},
    {K::button,    1041,   "&Close",                                   448,  55,  52,  14, C, true,  false},
    {K::group_box,   -1,   "Priority",                                 254, 342, 246,  27, L, false, false},
    {K::button,    1051,   "&Idle",                                    258, 352,  36,  13, C, true,  false},
    {K::button,    1044,   "Lo&west",                                  296, 352,  36,  13, C, true,  false},
    {K::button,    1043,   "&Low",                                     335, 352,  36,  13, C, true,  false},
    {K::button,    1050,   "&Normal",                                  374, 352,  36,  13, C, true,  false},
    {K::button,    1045,   "&High",                                    413, 352,  36,  13, C, true,  false},
    {K::button,    1048,   "Hi&ghest",                                 453, 351,  36,  13, C, true,  false},
    {K::progress_bar, 1060, "",                                          2, 369, 498,  14, L, false, false},
};

// The values follow the member order of DialogTemplate. The size becomes (503 * 6 + 2) / 4 = 755
// by (386 * 13 + 4) / 8 = 627 pixels, and the window is fixed at that, so a row reaching past 503
// or 386 units would be cut off. The span takes its length from the array, so a new row needs no
// count changed here. Another font or pixel size does not rescale the layout, because the factors
// 6 and 13 are written into the conversion functions; texts could then outgrow their boxes.
constexpr DialogTemplate run_status_template{
    "TARNVALE V3.6 Run Status RZK", 503, 386, "Liberation Sans", 10, controls};

}  // namespace

// Hands out the one constant object by reference. The object and the table its span points into
// are constexpr with static storage, so they are ready before any dynamic initialisation runs,
// last until the program ends and can be read from several threads without a lock. A caller may
// keep the reference or copy the structure; a copy still points at the same rows and captions,
// because the span and the character pointers own nothing. Texts shown during a run never come
// back here: they live in the Dialog and in the widgets.
const DialogTemplate& RUN_STATUS_TEMPLATE() { return run_status_template; }

}  // namespace tv
