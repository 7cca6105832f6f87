#pragma once
// The record form's values: how each field of a virus record is offered for
// editing and taken back, the characters each field takes, and when a record
// is complete enough to be written. Also where the browser's rows stand.

#include <cstdint>
#include <string>
#include <string_view>

#include "base/virus_record.h"

namespace korvane {

// Printable characters (32 to 126) in code order: set A for the name (no
// comma), set B for the identifier (no comma, no brackets, no lower case), set
// C for the other texts (no lower case).
std::string_view VirusNameChars();
std::string_view VirusIdChars();
std::string_view VirusTextChars();

// The identifier without its brackets (its first and last characters).
std::string IdForEditing(std::string_view virus_id);
// The edited identifier trimmed and put back in brackets; blanks alone give "[]".
std::string IdFromEditing(std::string_view typed);
// Ten marks, or nothing for a virus without characteristics.
std::string MarksForEditing(std::uint16_t characteristics);
// A record the editor writes: a name and an identifier, neither "[]" nor
// missing altogether.
bool RecordIsComplete(const VirusRecord& record);

// The record on the browser's first row: the cursor on the fourth row where it
// can be, the last page full (`count` records, seven rows).
int BrowserTop(int cursor, int count);
// PgUp and PgDn move the first row by six, within 1..count - 6.
int BrowserPageTop(int top, int step, int count);

}  // namespace korvane
