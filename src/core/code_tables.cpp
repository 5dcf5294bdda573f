/*
 * Turns the one-character codes of the list into readable names and finds which flags an entry
 * carries. MakeTable copies the rows into a CodeTable and builds an index from character to row,
 * which LookUpCode and FlagRowsPresent use in place of a scan. Row 0 is left out of the search and
 * serves as the answer for a code that has no row. Codes are case-sensitive throughout, and the
 * order of the rows is part of the stored filter data.
 */
#include "core/code_tables.h"

#include <initializer_list>
#include <utility>

namespace quelt {
namespace {

using Rows = std::initializer_list<std::pair<const char*, const char*>>;

// Row numbers are stored in the filter file: keep every row, duplicates included, in order.
const Rows kBaudClassRows = {
    {"O", "Other/Unknown"},
    {"0", "300"},
    {"1", "1200"},
    {"2", "V.22 2400"},
    {"9", ">=9600 (type unknown)"},
    {"D", "V.terbo 19.2K"},
    {"U", "USR HST 16.8K"},
    {"V", "V.32 9600"},
    {"B", "V.32bis 14.4K"},
    {"v", "V.fc 24K-28.8K"},
    {"f", "V.34 28.8K"},
    {"O", "Other/Unknown"},
};

// The blank code of row 0 is not searched for, but a blank still gets "Other or Unknown", because
// a code that is not found falls back to row 0. A "-" is found in the last row and gives the same
// text.
const Rows kModemMakerRows = {
    {" ", "Other or Unknown"},
    {"A", "AT&T Paradyne Dataport"},
    {"a", "ATI Tech ETC-E"},
    {"C", "Cardinal Tech"},
    {"c", "Computer Peripherals Viva"},
    {"D", "Digicom Systems Scout"},
    {"G", "Galaxy Networks UFO"},
    {"g", "GVC Tech FM/SM"},
    {"H", "Hayes Optima"},
    {"h", "Hayes Ultra"},
    {"%", "Hayes Accura"},
    {"I", "Image Communications Twincomm"},
    {"i", "Intel Corp. EX"},
    {"M", "Microcom Desk/Travel Porte"},
    {"m", "Multi-Tech Systems MT"},
    {"P", "Practical Peripherals PM"},
    {"Q", "Quadralink Tech"},
    {"q", "QuickComm"},
    {"S", "Supra Corp."},
    {"T", "Telebit Corp. World/Q Blazer"},
    {"U", "U.S. Robotics Courier"},
    {"u", "U.S. Robotics Sportster"},
    {"V", "Ven-Tel EC"},
    {"Z", "Zoom VFX"},
    {"z", "ZyXEL U"},
    {"-", "Other or Unknown"},
};

// "O" stands in rows 0 and 6; the search starts at row 1, so it finds row 6.
const Rows kComputerTypeRows = {
    {"O", "Other/Unknown"}, {"A", "Apple"},     {"C", "Commodore"},     {"G", "Amiga"},
    {"I", "IBM/Clone"},     {"M", "Macintosh"}, {"O", "Other/Unknown"}, {"T", "Atari"},
    {"U", "Unix"},          {"V", "Vax"},
};

// Upper and lower case are different codes here: "B" is Turbo and "b" is SuperBBS. "O" is found at
// row 15, not row 0, so it shows as "Other/Unknown", while a code without a row shows as "Other or
// Unknown".
const Rows kSoftwareRows = {
    {"O", "Other or Unknown"},
    {"A", "Auntie"},
    {"B", "Turbo"},
    {"C", "Omega"},
    {"D", "Robo-Board"},
    {"E", "Ezycom"},
    {"F", "FoREM"},
    {"G", "GT Power"},
    {"H", "Hermes"},
    {"I", "Ry BBS"},
    {"J", "The GAP"},
    {"K", "CocoNet"},
    {"L", "Wildcat!"},
    {"M", "Maximus/Opus"},
    {"N", "ProLine"},
    {"O", "Other/Unknown"},
    {"P", "PCBoard"},
    {"Q", "QuickBBS"},
    {"R", "Remote Access"},
    {"S", "Spitfire"},
    {"T", "Telegard"},
    {"U", "Unix"},
    {"V", "Virtual BBS"},
    {"W", "WWIV"},
    {"X", "Executive Host"},
    {"Y", "Skyline"},
    {"Z", "Second Sight"},
    {"a", "PowerBBS"},
    {"b", "SuperBBS"},
    {"c", "C-Net"},
    {"d", "NovaLink"},
    {"e", "Excalibur"},
    {"f", "FirstClass"},
    {"g", "Major (Galacticomm)"},
    {"h", "hi-BBS"},
    {"i", "Adept"},
    {"j", "OBLiVioN"},
    {"k", "Kitten"},
    {"l", "Celerity"},
    {"m", "Maxihost/Megahost"},
    {"n", "Renegade"},
    {"o", "Oracomm"},
    {"p", "ProBoard"},
    {"q", "Lora"},
    {"r", "RBBS"},
    {"s", "Searchlight"},
    {"t", "TBBS"},
    {"u", "Ultra"},
    {"v", "ViSiOn-X"},
    {"w", "Synchronet"},
    {"x", "Gremlin's Citadel"},
    {"y", "T.A.G."},
    {"z", "TriBBS"},
    {"!", "Shuttle/Viper"},
    {"@", "TinyHost"},
    {"#", "TurBoard"},
    {"$", "Telefinder"},
    {"%", "TEAMmate"},
    {"^", "Sapphire"},
    {"&", "Revelation"},
    {"*", "Novalink Pro"},
    {"(", "Mutant"},
    {")", "Multi-Net"},
    {"+", "Media Host"},
    {"=", "Magnum"},
    {"\\", "LSD"},
    {".", "Feathernet Pro!"},
    {"/", "DLX"},
    {"?", "DLG Pro"},
    {"<", "Bits & Bytes"},
    {">", "DarkStar"},
    {"1", "Phaze Alpha"},
    {"2", "Jet"},
    {"-", "Unknown"},
};

// "O" is found at row 4, and an unlisted code falls back to row 0 with the same text. "t" is
// listed in lower case alone, so "T" counts as unlisted.
const Rows kMailerRows = {
    {"O", "Other or Unknown"}, {"B", "BinkleyTerm"}, {"D", "D' Bridge"}, {"F", "Front Door"},
    {"O", "Other or Unknown"}, {"t", "TIMS"},        {"I", "InterMail"}, {"-", "None or Unknown"},
};

// Row 0 is a placeholder: flags are numbered from 1.
const Rows kFlagRows = {
    {"", ""},
    {"-", "Boycott List"},
    {"i", "IBECC-Affiliate! Yikes!"},
    {"I", "Idiot Light"},
    {"+", "Short List"},
    {"!", "Kicked Us Off"},
    {"O", "Adults Only"},
    {"o", "Gay Access"},
    {"P", "Private Board (not nec. Pirate Board)"},
    {"V", "Vamp Hours (nites & weekends)"},
    {"v", "Valley Girl Hours (days only)"},
    {"X", "Adult Access Available"},
    {"x", "Gay Only"},
    {"W", "Women Only"},
    {"w", "Men Only"},
    {"Y", "New User Password"},
    {"Z", "No New Users Being Accepted Now"},
    {"&", "Pay For More Access or After Trial Sub."},
    {"$", "Fee For Any Except Token Access"},
    {"*", "9600+ Baud Callers Only"},
    {"=", "Pay for Adult Verification/Upgrade"},
    {"#", "Pay By 900 Call"},
    {"%", "Pay By 800 Call & Credit Card"},
    {"@", "Long Distance Saver Service"},
    {"A", "Aliases/Handles Allowed"},
    {"a", "Real Names Not Required"},
    {"B", "Online User-Maint. BBS Listing"},
    {"b", "Carries This List"},
    {"C", "CD-ROMs"},
    {"c", "Callback Verifier"},
    {"D", "Dealer/Commercial BBS"},
    {"d", "RIP Graphics Supported"},
    {"E", "Government-Run"},
    {"e", "Vet Support"},
    {"F", "Files for Download"},
    {"f", "RESERVED"},
    {"G", "Online Games"},
    {"g", "Graphics Term. Prog. Req."},
    {"H", "Handicapped Support"},
    {"h", "Lines on Hunt Group, Call 1st "},
    {"J", "Lots of Online Text Files"},
    {"j", "Carrier Verified"},
    {"K", "File Ratios"},
    {"k", "Message Ratios"},
    {"L", "Multiline (node"},
    {"l", "Driver's License Req. for Verif."},
    {"M", "Local Messages"},
    {"m", "RESERVED"},
    {"N", "Network Messages"},
    {"n", "RESERVED"},
    {"p", "Pagan"},
    {"Q", "Consulting Services"},
    {"q", "RESERVED"},
    {"R", "Role-Playing Games"},
    {"r", "Religious Affil. (non-pagan)"},
    {"S", "Sci-Fi/Star Trek Board"},
    {"s", "Satellite Feed"},
    {"T", "Teen Sysop"},
    {"t", "Teens Only"},
    {"U", "User Group Support"},
    {"y", "RESERVED"},
    {"z", "Visiting Sysop Access Given"},
};

// first_searched is the lowest row a lookup may find; the rows before it are still copied, so that
// row numbers match positions in the lists above.
CodeTable MakeTable(const Rows& rows, int first_searched) {
  CodeTable table;
  for (const auto& [code, name] : rows) {
    table.codes.emplace_back(code);
    table.names.emplace_back(name);
  }
  table.first_searched = first_searched;
  table.last_searched = static_cast<int>(rows.size()) - 1;
  // Going from the last row up to the first lets the lowest row win when a code repeats, the same
  // row that a scan from first_searched would find. Rows are stored in one byte, so a table can
  // have at most 256 of them; the longest here has 74.
  for (int row = table.last_searched; row >= table.first_searched; --row) {
    const std::string& code = table.codes[static_cast<std::size_t>(row)];
    if (code.size() == 1)
      table.found_row[static_cast<unsigned char>(code[0])] = static_cast<std::uint8_t>(row);
  }
  table.indexed = true;
  return table;
}

}  // namespace

// Each table is searched from row 1, which keeps row 0 free as the fallback name.
CodeTables::CodeTables()
    : baud_class(MakeTable(kBaudClassRows, 1)),
      modem_maker(MakeTable(kModemMakerRows, 1)),
      computer_type(MakeTable(kComputerTypeRows, 1)),
      software(MakeTable(kSoftwareRows, 1)),
      mailer(MakeTable(kMailerRows, 1)),
      flag(MakeTable(kFlagRows, 1)) {}

const std::string& LookUpCode(const CodeTable& table, std::string_view code) {
  // The result is a reference, so the empty text for a table without names has to outlive the
  // call. Other results point into the table and last as long as it does.
  static const std::string none;
  // Every entry of a pass looks up three codes: one-character codes go through the index.
  if (table.indexed && code.size() == 1)
    return table.names[table.found_row[static_cast<unsigned char>(code[0])]];
  // Reached with an empty or longer code, or a table without an index. In the tables built here
  // the searched rows hold one character each, so such a code matches none of them and gets the
  // name of row 0.
  for (int row = table.first_searched; row <= table.last_searched; ++row)
    if (table.codes[static_cast<std::size_t>(row)] == code)
      return table.names[static_cast<std::size_t>(row)];
  return table.names.empty() ? none : table.names[0];
}

bool FlagPresent(const CodeTables& tables, int row, std::string_view flags) {
  // row must lie within the flag table, as it is not checked. The placeholder row 0 has an empty
  // code, and find reports an empty text as present at position 0, so without the test for empty
  // that flag would seem set for every entry.
  const auto& code = tables.flag.codes[static_cast<std::size_t>(row)];
  return !code.empty() && flags.find(code) != std::string_view::npos;
}

std::uint64_t FlagRowsPresent(const CodeTables& tables, std::string_view flags) {
  const CodeTable& table = tables.flag;
  // Bit n stands for row n, so the 61 flags use bits 1 to 61 and fit in 64. The index keeps one
  // row per character: if two flags shared a code, the indexed path would report the lower row
  // alone, while the scan below would report both.
  std::uint64_t rows = 0;
  // The 61 flag codes are all different one-character codes, so the index holds every row
  // and each letter of flags finds the one row it can stand for.
  if (table.indexed) {
    for (const char c : flags)
      rows |= std::uint64_t{1} << table.found_row[static_cast<unsigned char>(c)];
    // Characters that are no flag code lead to row 0 and set bit 0, which is cleared here. For
    // "-+?" rows 1 and 4 give 2 + 16, "?" adds 1, and the result is 18.
    return rows & ~std::uint64_t{1};
  }
  // The limit of 64 keeps the shift within the width of the result; shifting a 64-bit value by 64
  // or more is undefined in C++.
  for (std::size_t row = 1; row < table.codes.size() && row < 64; ++row)
    if (FlagPresent(tables, static_cast<int>(row), flags)) rows |= std::uint64_t{1} << row;
  return rows;
}

}  // namespace quelt
