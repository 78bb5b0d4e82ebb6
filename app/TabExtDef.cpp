/*
 * Holds a fixed table of rows, each pairing a file extension with a four-character type code and a
 * creator code, and hands out one column at a time as a new string list. Each list keeps the
 * table's order, so index i in any of the three columns refers to the same row. An extension may
 * appear in several rows with different codes.
 */
#include "app/TabExtDef.h"

namespace {
// One row of the table; all three fields are read as Latin-1 text, and a creator may be empty.
struct Row {
  const char* ext;
  // Type codes are four characters, some ending in a space such as "FDF "; the space is kept in
  // the copied string.
  const char* type;
  const char* creat;
};

// Order matters: the automatic extension takes the first matching row.
constexpr Row kRows[TabExtDef::NbRows] = {
    {".wp4", ".WP4", "WPC2"},  {".wp5", ".WP5", "WPC2"},  {".wp6", ".WP6", "WPC2"},
    {".psd", "8BPS", "8BIM"},  {".svx", "8SVX", "SCPL"},  {".al", "ALAW", "SCPL"},
    {".app", "APPL", "****"},  {".snd", "BINA", "SCPL"},  {".bmp", "BMPf", "ogle"},
    {".exe", "DEXE", "VtPC"},  {".img", "dimg", "ddsk"},  {".dv", "dvc!", "TVOD"},
    {".fdf", "FDF ", "CARO"},  {".fli", "FLI ", "TVOD"},  {".hcom", "FSSD", "SCPL"},
    {".gif", "GIFf", "****"},  {".img", "hdro", "ddsk"},  {".txt", "Icon", "Mngl"},
    {".jpg", "JPEG", "****"},  {".mov", "MooV", "****"},  {".vob", "MPEG", "TVOD"},
    {".mpg", "MPEG", "****"},  {".okt", "OKTA", "SCPL"},  {".scpt", "osas", "ToyS"},
    {".scpt", "osas", "VIZF"}, {".cpt", "PACT", "CPCT"},  {".cgi", "PDF ", ""},
    {".pdf", "PDF ", "****"},  {".pct", "PICT", "****"},  {".pit", "PIT ", "SITx"},
    {".png", "PNGf", "ogle"},  {".pntg", "PNTG", "ogle"}, {".pot", "PPOT", "PPT3"},
    {".pps", "PPSS", "PPT3"},  {".pwz", "PPWZ", "PPT3"},  {".pxr", "PXR ", "8BIM"},
    {".qif", "qtif", "ogle"},  {".img", "rohd", "ddsk"},  {".rsrc", "rsrc", "RSED"},
    {".rtf", "RTF ", "MSWD"},  {".sd2", "Sd2f", "TVOD"},  {".dot", "sDBN", "MSWD"},
    {".sfil", "sfil", "****"}, {".sit", "SITD", "SITx"},  {".ppt", "SLD3", "PPT3"},
    {".ppt", "SLD8", "PPT3"},  {".xlt", "sLS3", "XCEL"},  {".xlt", "sLS4", "XCEL"},
    {".xlt", "sLS5", "XCEL"},  {".xlt", "sLS8", "XCEL"},  {".nst", "STrk", "SCPL"},
    {".txt", "TEXT", "****"},  {".ascii", "TEXT", "ttxt"}, {".shar", "TEXT", "UnSh"},
    {".htm", "TEXT", "MSIE"},  {".bst", "TEXT", "*TEX"},  {".tiff", "TIFF", "****"},
    {".tga", "TPIC", "ogle"},  {".txt", "ttro", "ttxt"},  {".ul", "ULAW", "TVOD"},
    {".avi", "VfW ", "TVOD"},  {".voc", "VOC ", "SCPL"},  {".doc", "W6BN", "MSWD"},
    {".doc", "W8BN", "MSWD"},  {".dot", "W8TN", "MSWD"},  {".wav", "WAVE", "****"},
    {".doc", "WDBN", "MSWD"},  {".dic", "WDCD", "MSSP"},  {".wiz", "WIZ!", "MSWD"},
    {".wpm", "WPD1", "WPC2"},  {".dot", "WTBN", "MSWD"},  {".xlc", "XLC ", "XCEL"},
    {".xlc", "XLC3", "XCEL"},  {".xlm", "XLM ", "XCEL"},  {".xlm", "XLM3", "XCEL"},
    {".xlm", "XLM4", "XCEL"},  {".xls", "XLS ", "XCEL"},  {".xls", "XLS3", "XCEL"},
    {".xls", "XLS4", "XCEL"},  {".xls", "XLS5", "XCEL"},  {".xls", "XLS8", "XCEL"},
    {".xlw", "XLW ", "XCEL"},  {".zip", "ZIP ", "****"},  {".taz", "ZIVU", "SITx"},
    {".taz", "ZIVU", "SITx"},
};
}  // namespace

// Picks each row's field by column index, so column 1 applied to the row {".psd", "8BPS", "8BIM"}
// yields "8BPS".
std::optional<QStringList> TabExtDef::colonne(int column) {
  // Indexes outside 0 to 2, such as -1 or 3, give nullopt instead of a list.
  if (column < 0 || column > 2) return std::nullopt;
  QStringList out;
  // Reserves NbRows entries because the loop appends exactly one string per row.
  out.reserve(NbRows);
  for (const Row& r : kRows)
    out << QString::fromLatin1(column == 0 ? r.ext : column == 1 ? r.type : r.creat);
  return out;
}
