#pragma once
// File-system access for data paths written the Windows way ("..\Maps\x").
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace os {

// Maps '\' to '/' and, for every component that does not exist as written,
// takes the first entry of its folder whose name matches case-insensitively.
// A path that cannot be resolved keeps its remaining components as written.
std::string ResolvePath(std::string_view path);

// A name that may become one component of a path: non-empty, no '/', '\',
// "..", NUL or other control bytes.
bool IsPlainName(std::string_view name);

bool FileExists(std::string_view path);
bool FolderExists(std::string_view path);
bool DeleteFile(std::string_view path);
bool CreateFolder(std::string_view path);   // with missing parents
int64_t FileSize(std::string_view path);   // -1 when missing

// Reads a whole file; false when it cannot be opened or read.
bool ReadFile(std::string_view path, std::string& out);
// Writes through a temporary file in the same folder and renames it into place,
// so a failure never leaves half a file.
bool WriteFileAtomic(std::string_view path, std::string_view bytes);

enum class ListKind { Files, Folders };
// Names in a folder (not "." or ".."), sorted case-insensitively; the pattern
// is a '*' / '?' wildcard matched case-insensitively ("*" for all).
std::vector<std::string> ListFolder(std::string_view path, ListKind kind, std::string_view pattern = "*");

// Case-insensitive comparison of single-byte text (ASCII letters only).
bool SameText(std::string_view a, std::string_view b);
std::string UpperCase(std::string_view s);
bool WildcardMatch(std::string_view pattern, std::string_view name);

// Splits text into lines at CR, LF or CRLF, dropping a leading UTF-8 BOM.
// A final line end does not add an empty line.
std::vector<std::string> SplitLines(std::string_view text);

// The data paths are relative to the folder that holds the executable:
// started from anywhere else (a shell in another folder, a file manager, a
// symlink on the path), the program moves there first. A failure is one
// stderr line naming the program.
void EnterExecutableFolder(const char* program);

}  // namespace os
