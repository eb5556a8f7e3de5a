#pragma once

#include <string>
#include <string_view>

namespace zep {

// Paths separate folders with '/'.

// The part before the last separator; "/" for a file in the root; the current folder for a bare
// file name (empty, after "Can not get current directory", when that cannot be had).
std::string GetFolderOfPath(const std::string& path);

// The part after the last separator: the whole path when there is none, empty when it ends in one.
std::string GetFileNameOfPath(const std::string& path);

// The path without the extension of its file name; a dot in a folder name is not an extension.
std::string StripExtension(const std::string& path);

// The text with ASCII capitals lowered; other bytes stay as they are.
std::string LowerAscii(std::string text);

// The extension of the file name in ASCII lower case, or the whole text lowered when the file name
// has no dot (so a bare extension such as "MID" can be passed as well).
std::string GetLowerCaseExtension(const std::string& path);

// The folder with a separator at its end, so that a file name can be appended; empty stays empty.
std::string FolderPrefix(std::string_view folder);

// The folder the program's data files are looked up in.
std::string GetProgramFolder();

} // namespace zep
