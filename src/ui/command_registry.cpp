#include "ui/command_registry.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <algorithm>

#include "platform/text_codec.h"

CommandRegistry* g_commandRegistry = nullptr;

const std::vector<CommandText>& CommandTexts()
{
    static const std::vector<CommandText> texts = {
        {3771, "Show or erase animation trails"},
        {32771, "P&rint Options..."},
        {32772, "&Print Full-Page Chart..."},
        {32773, "Clip&board Options..."},
        {32775, "Select D&irectories..."},
        {32776, "Save / Restore &View..."},
        {32779, "Select &Catalog..."},
        {32780, "&Shrink Stars"},
        {32781, "&Remove Stars"},
        {32783, "&Labels..."},
        {32784, "&GSC Options..."},
        {32786, "&Variables..."},
        {32787, "L&ist Variables"},
        {32789, "&Double Stars..."},
        {32790, "Loc&ate Double..."},
        {32791, "&Database Options..."},
        {32794, "&Catalog Filter..."},
        {32795, "&Label Options..."},
        {32796, "&Symbols && Lines..."},
        {32797, "&RC3 Scaling..."},
        {32798, "Scr&een Listing"},
        {32802, "Show &Comets"},
        {32803, "Show &Asteroids"},
        {32804, "S&how Tracks"},
        {32805, "&Select / Compute Objects..."},
        {32806, "Comp&ute All Comet Positions"},
        {32807, "&List / Locate Comets..."},
        {32808, "Compute All Asteroi&d Positions"},
        {32809, "Locate Asteroid By &Name..."},
        {32810, "L&ist / Locate Asteroids..."},
        {32811, "C&reate Comet Track..."},
        {32812, "Create Asteroid Trac&k..."},
        {32813, "Track &Options / Locate Track..."},
        {32814, "&Filters..."},
        {32815, "La&bel Options..."},
        {32816, "Comet &Elements: Add New..."},
        {32817, "Comet Elements: &Modify / Delete..."},
        {32818, "Asteroid Elements: Add Ne&w..."},
        {32819, "Asteroid Elements: Modif&y..."},
        {32821, "Animation &Parameters..."},
        {32824, "Set &Field Size..."},
        {32825, "Set &Center Coordinates..."},
        {32826, "&Locate Object..."},
        {32827, "&Undo Last Zoom"},
        {32828, "Auto &Zoom"},
        {32829, "Auto &Mooz"},
        {32830, "&Orientation..."},
        {32831, "Up"},
        {32832, "Down"},
        {32833, "Right"},
        {32834, "Left"},
        {32835, "Center &On Meridian"},
        {32838, "&Add New Circle"},
        {32839, "Erase &Last Circle"},
        {32840, "&Select Finder..."},
        {32842, "CCD &Properties..."},
        {32843, "&Grid / Coordinates..."},
        {32844, "C&onstellations..."},
        {32845, "&Horizon Line"},
        {32848, "DSO && Misc &Names..."},
        {32849, "Star &Names..."},
        {32853, "DSO &Utility"},
        {32854, "&Fonts..."},
        {32858, "Data &Boxes..."},
        {32860, "&Coordinate Format..."},
        {32861, "&Telescope F.L...."},
        {32862, "Se&t Pan Overlap..."},
        {32863, "Zoom / P&reset Options..."},
        {32864, "C&ursor Style..."},
        {32865, "&Night Vision..."},
        {32866, "Set &Date / Time..."},
        {32867, "Set &Location..."},
        {32868, "&Meade LX200"},
        {32869, "Show Scope &Field"},
        {32870, "Local S&ync"},
        {32871, "&Tangent"},
        {32872, "&Options..."},
        {32873, "&Encoder Setup..."},
        {32874, "&Re-Align..."},
        {32876, "Sky &Commander"},
        {32879, "Sky Cmdr &Upload"},
        {32884, "&Disconnect"},
        {32887, "Ec&liptic"},
        {32888, "&RealSky Options..."},
        {32889, "&Display RealSky"},
        {32891, "&Select Eyepiece..."},
        {32892, "Erase All / Add &New"},
        {32912, "Lis&t Doubles..."},
        {32913, "&Exit with Prompt..."},
        {32914, "E&xit"},
        {32917, "Center the field at the current cursor position"},
        {32945, "&Select Existing List"},
        {32948, "C&aption Bar..."},
        {32949, "&Readout Bar..."},
        {32950, "&Legend Boxes..."},
        {32953, "Step animation backward one time interval"},
        {32954, "Stop animation"},
        {32955, "Run animation forward"},
        {32956, "Run animation backward"},
        {32962, "Rotate field clockwise by preset increment (set in Orientation menu)"},
        {32963, "Show &Rotation Tool"},
        {32972, "Rotate field counterclockwise by preset increment (set in Orientation menu)"},
        {32973, "Orient the field with Nor&th up"},
        {32974, "Orient the field with Sout&h up"},
        {32975, "Orient the field with &Zenith up"},
        {32977, "Face &North"},
        {32978, "Face &South"},
        {32979, "Face &East"},
        {32980, "Face &West"},
        {32981, "&Invert Field"},
        {32982, "&Mirror-Image Field"},
        {32992, "Show or hide DSOs"},
        {32993, "Show or hide DSO magnitude labels"},
        {32994, "Show or hide DSO designation labels"},
        {32996, "Increase DSO faint magnitude limit (show fainter objects)"},
        {32997, "Decrease DSO faint magnitude limit (exclude fainter objects)"},
        {32999, "Display only objects in my observing list"},
        {33000, "Show only one selected target DSO"},
        {33001, "Show or hide Auxiliary DSO objects"},
        {33004, "Show or hide constellation lines"},
        {33005, "Show or hide constellation boundaries"},
        {33006, "Show or hide coordinate grid lines"},
        {33010, "Select Eyepiece"},
        {33011, "Display Telrad circles"},
        {33012, "Show finder field circle"},
        {33013, "&Erase All Telrads"},
        {33014, "Increase star faint magnitude limit (show fainter stars)"},
        {33015, "Decrease star faint magnitude limit (exclude fainter star)"},
        {33016, "C&olor Stars"},
        {33017, "Show or hide star designation labels"},
        {33018, "Show or hide star magnitude labels"},
        {33019, "Show or hide variable star labels"},
        {33022, "Show or hide GCVS Variable Stars"},
        {33023, "Show or hide NSV (Suspected) Variable Stars"},
        {33024, "Show or hide Double Stars"},
        {33026, "Show or hide double star ID labels"},
        {33027, "Show or hide double star separation labels"},
        {33029, "S&elect Toolbars..."},
        {33041, "Auto mode for DSO magnitude limit (adjusts mag to field size)"},
        {33042, "Auto mode for star magnitude limit (adjusts mag to field size)"},
        {33043, "Set stellar database to Tycho Catalog"},
        {33044, "Set stellar database to Hipparcos Catalog"},
        {33045, "Set stellar database to Guide Star Catalog"},
        {33047, "Set stellar database to Auto Mode (switch between GSC and \"bright\" catalog based on field size)"},
        {33058, "Display the USNO A2.0 stellar database"},
        {33059, "Show or hide coordinate labels"},
        {33060, "&Use Context Menu"},
        {33062, "D&SS FITS Image from File..."},
        {33063, "&Erase All Circles"},
        {33064, "&Erase All Frames"},
        {33065, "&Erase All Circles"},
        {33067, "Set &Hot Keys..."},
        {33069, "Show &Toolbars"},
        {33070, "Loo&k Up"},
        {33071, "Show or Hide the DSO symbol legend"},
        {33072, "Show or Hide the star symbol legend"},
        {33075, "Close all &databoxes"},
        {33076, "&Filter By Type..."},
        {33077, "&Magnitude Filter..."},
        {33079, "GSCs to &File..."},
        {33080, "&Mag Filter..."},
        {33081, "Show or hide constellation labels"},
        {33082, "Show or hide the field center marker"},
        {33084, "Clear &All Images"},
        {33087, "Configure Context &Menu..."},
        {33088, "I&mage Options..."},
        {33089, "&Image Adjustment..."},
        {33091, "Decrease image brightness"},
        {33092, "Increase Image Brightness"},
        {33093, "Increase image contrast"},
        {33094, "Decrease image contrast"},
        {33095, "Use default image brightness and contrast"},
        {33096, "&Add New"},
        {33097, "Erase All / Add &New"},
        {33098, "Erase &Last Telrad"},
        {33099, "Set Circle &Diameters..."},
        {33101, "Star &Alignment..."},
        {33104, "&File Interface"},
        {33106, "&Connect..."},
        {33109, "Co&mm Setup..."},
        {33110, "&BBox / Sky Wizard CTI"},
        {33120, "Co&nfirm Syncs"},
        {33121, "&AstroPhysics GTO"},
        {33123, "M&icroGuider III"},
        {33124, "&Add New Circle"},
        {33125, "Erase All / Add &New"},
        {33127, "Erase &Last Circle"},
        {33129, "Select or Fil&ter Asteroid File..."},
        {33131, "Step animation forward one time interval"},
        {33133, "Increase animation time interval"},
        {33134, "Decrease animation time interval"},
        {33136, "Reset animation back to the original start time"},
        {33137, "Lock onto Solar System object during animation"},
        {33140, "Toggle between Sky mode and Solar System mode"},
        {33141, "Show or hide the Field Compass Legend"},
        {33142, "Locate Solar System Ob&ject..."},
        {33161, "C&onfigure Command Win..."},
        {33162, "Show &Command Window"},
        {33166, "Print &Double Chart"},
        {33167, "Print &Quad Chart"},
        {33168, "&Add To Double Chart..."},
        {33169, "Add &To Quad Chart..."},
        {33172, "Plot another CCD frame on the chart"},
        {33173, "Clear all current CCD frames and plot a new one"},
        {33180, "Erase All / Add &New"},
        {33181, "&Add New"},
        {33182, "Erase &Last Frame"},
        {33183, "Chart &Mode"},
        {33187, "S&et Star Colors..."},
        {33188, "&Create New List"},
        {33189, "Select Observing List &format options"},
        {33190, "View the current &Observing List"},
        {33201, "Go To Pre&vious Field Size"},
        {33202, "Go To Preset Field Size &1"},
        {33203, "Go To Preset Field Size &2"},
        {33204, "MAC DSOs on/off"},
        {33205, "&Copy To Clipboard"},
        {33209, "Auto Th&umbnails"},
        {33211, "&Contents"},
        {33213, "Show or hide Primary DSOs"},
        {33214, "Show or hide Primary and MAC DSOs"},
        {33216, "Ed&it Eyepiece Data..."},
        {33217, "&View Current List"},
        {33220, "Slew &To Object"},
        {33221, "Show alternate RealSky plates"},
        {33222, "Show/hide Solar System object labels"},
        {33224, "Display Scope Options dialog"},
        {33225, "&About Orvantis..."},
        {33226, "NexStar &GT/GPS"},
        {33227, "NexStar &5/8"},
        {33228, "Stop Slew"},
        {33229, "&Import User Data"},
        {33230, "S&elect User Data"},
        {33231, "ServoCAT w/ Argo &Navis"},
        {33232, "DSS FITS Image from I&nternet"},
        {33233, "ServoCAT w/ &Sky Comm"},
        {33234, "Find Fastest or Bri&ghtest..."},
    };
    return texts;
}

std::string CommandTextOf(int32_t id)
{
    const auto& texts = CommandTexts();
    const auto it = std::lower_bound(texts.begin(), texts.end(), id,
                                     [](const CommandText& t, int32_t value) { return t.id < value; });
    return it != texts.end() && it->id == id ? it->text : "";
}

std::string CommandHintOf(int32_t id)
{
    const std::string text = CommandTextOf(id);
    std::string hint;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size())
            ++i;   // the marked letter (or the second '&' of "&&") stays
        hint += text[i];
    }
    return hint;
}

const std::vector<SecondMenuEntry>& SecondMenuEntries()
{
    static const std::vector<SecondMenuEntry> seconds = {
        {32861, "Edit Tele&scope Data..."},   // 0: the Overlays menu; "Telescope F.L." in Options
        {32796, "&Select Symbols..."},       // 1: the View menu; "Symbols && Lines" in Options
    };
    return seconds;
}

// Mnemonics: each top-level title has its own letter, none of them one that
// a default hot key takes with Alt (N, Z, G, P, V), and every item has a
// letter of its own within its menu. The messages that send the user to a
// menu item ("Go to 'Database | Observing List | Select Existing List'")
// name items of this layout.
const std::vector<MenuDef>& MainMenuLayout()
{
    constexpr int32_t S = kMenuSeparator;
    static const std::vector<MenuDef> menus = {
        {"&File",
         {32776, S, 32772, 33166, 33167, 33168, 33169, 32771, S, 33205, 32773, S, 33060, 33087, S, 32913, 32914},
         {}},
        {"F&ield",
         {32824, 32825, 32826, 32835, S, 32828, 32829, 32827, 33201, 33202, 33203, S, 32862, 32863},
         {}},
        {"&Orientation", {32830, 32963, S, 32973, 32974, 32975, S, 32977, 32978, 32979, 32980, 33070, S, 32981, 32982},
         {}},
        {"&Stars",
         {32781, 32780, 33016, S, 32779, 33080, 32783, 32784, 33187, 33079, S, 32786, 32787, 32789, 32912, 32790, S,
          32849},
         {}},
        {"&Deep Sky", {32791, 33076, 33077, 32794, 32795, 32797, S, 32798, S, 32848}, {}},
        {"Data&base",
         {kSubmenuBase + 0, S, 32853, S, 33229, 33230},
         {{"&Observing List", {32945, 33217, 33188, 33190, 33189}, {}}}},
        {"Over&lays",
         {32845, 32887, 32844, 32843, S, kSubmenuBase + 0, kSubmenuBase + 1, kSubmenuBase + 2, kSubmenuBase + 3, S,
          33099, 33216, kSecondEntryBase + 0},
         {{"&Eyepiece Field", {32891, 33124, 33125, 33127, 33065}, {}},
          {"&Finder Field", {32840, 32838, 32892, 32839, 33063}, {}},
          {"&Telrad Field", {33096, 33097, 33098, 33013}, {}},
          {"&CCD Frame", {32842, 33181, 33180, 33182, 33064}, {}}}},
        {"Sola&rSys",
         {32802, 32803, 32804, S, 32805, 32806, 32808, 33129, 33234, S, 32807, 32810, 32809, 33142, S, 32811, 32812,
          32813, S, 32814, 32815, S, 32816, 32817, 32818, 32819, S, 32821},
         {}},
        {"I&mages", {32889, 33062, 33232, 33209, 33084, S, 33088, 33089, 32888}, {}},
        {"Vie&w",
         {33069, 33029, S, 33162, 33075, S, 32865, 33183, S, 32948, 32949, 32950, kSecondEntryBase + 1}, {}},
        {"Op&tions",
         {32866, 32867, S, 32796, 32854, 32860, 32864, 32858, 32861, S, 33161, 33067, S, 32775}, {}},
        {"S&cope",
         {kSubmenuBase + 0, 33109, 32873, 32872, S, 33106, 32884, S, 33101, 32874, 32870, 33120, S, 32879, 33220,
          32869},
         {{"Select &Interface",
           {32868, 33121, 33227, 33226, 32876, 32871, 33110, 33123, 33104, 33231, 33233}, {}}}},
        {"&Help", {33211, S, 33225}, {}},
    };
    return menus;
}

CommandRegistry::CommandRegistry(QObject* parent) : QObject(parent) {}

CommandRegistry::~CommandRegistry()
{
    if (g_commandRegistry == this)
        g_commandRegistry = nullptr;
}

QAction* CommandRegistry::NewCommandAction(int32_t id, const std::string& text)
{
    auto* action = new QAction(Cp1252ToUnicode(text), this);
    action->setData(id);
    action->setObjectName(QString::number(id));
    QObject::connect(action, &QAction::triggered, this, [this, id] { Dispatch(id); });
    return action;
}

QAction* CommandRegistry::Action(int32_t id)
{
    Entry& entry = entries_[id];
    if (entry.action == nullptr) {
        entry.action = NewCommandAction(id, CommandTextOf(id));
        UpdateEnabled(entry);
    }
    return entry.action;
}

void CommandRegistry::Connect(int32_t id, std::function<void()> handler)
{
    Action(id);
    Entry& entry = entries_[id];
    entry.handler = std::move(handler);
    UpdateEnabled(entry);
}

bool CommandRegistry::IsConnected(int32_t id) const
{
    const auto it = entries_.find(id);
    return it != entries_.end() && static_cast<bool>(it->second.handler);
}

bool CommandRegistry::Dispatch(int32_t id)
{
    const auto it = entries_.find(id);
    if (it == entries_.end() || !it->second.handler || it->second.greyed)
        return false;
    // A copy: the handler may reconnect its own command while it runs.
    const std::function<void()> handler = it->second.handler;
    handler();
    return true;
}

void CommandRegistry::SetChecked(int32_t id, bool checked)
{
    QAction* action = Action(id);
    action->setCheckable(true);
    action->setChecked(checked);
}

void CommandRegistry::SetMenuEnabled(int32_t id, bool enabled)
{
    Action(id);
    Entry& entry = entries_[id];
    entry.greyed = !enabled;
    UpdateEnabled(entry);
}

void CommandRegistry::SetText(int32_t id, const std::string& text) { Action(id)->setText(Cp1252ToUnicode(text)); }

bool CommandRegistry::IsChecked(int32_t id) const
{
    const auto it = entries_.find(id);
    return it != entries_.end() && it->second.action != nullptr && it->second.action->isChecked();
}

bool CommandRegistry::IsEnabled(int32_t id) const
{
    const auto it = entries_.find(id);
    return it != entries_.end() && it->second.action != nullptr && it->second.action->isEnabled();
}

void CommandRegistry::UpdateEnabled(Entry& entry)
{
    const bool enabled = static_cast<bool>(entry.handler) && !entry.greyed;
    if (entry.action != nullptr)
        entry.action->setEnabled(enabled);
    for (QAction* second : entry.seconds)
        second->setEnabled(enabled);
}

QAction* CommandRegistry::SecondAction(const SecondMenuEntry& second)
{
    QAction* main = Action(second.id);
    QAction* action = NewCommandAction(second.id, second.text);
    // Ticks follow the command's own action.
    QObject::connect(main, &QAction::changed, action, [main, action] {
        action->setCheckable(main->isCheckable());
        action->setChecked(main->isChecked());
    });
    Entry& entry = entries_[second.id];
    entry.seconds.push_back(action);
    UpdateEnabled(entry);
    return action;
}

void CommandRegistry::FillMenu(QMenu* menu, const MenuDef& def)
{
    for (const int32_t item : def.items) {
        if (item == kMenuSeparator) {
            menu->addSeparator();
        } else if (item >= kSecondEntryBase
                   && item < kSecondEntryBase + static_cast<int32_t>(SecondMenuEntries().size())) {
            menu->addAction(SecondAction(SecondMenuEntries()[static_cast<size_t>(item - kSecondEntryBase)]));
        } else if (item >= kSubmenuBase && item < kSubmenuBase + static_cast<int32_t>(def.submenus.size())) {
            const MenuDef& sub = def.submenus[static_cast<size_t>(item - kSubmenuBase)];
            FillMenu(menu->addMenu(Cp1252ToUnicode(sub.title)), sub);
        } else {
            menu->addAction(Action(item));
        }
    }
}

void CommandRegistry::BuildMenuBar(QMenuBar* bar)
{
    for (const MenuDef& def : MainMenuLayout())
        FillMenu(bar->addMenu(Cp1252ToUnicode(def.title)), def);
}
