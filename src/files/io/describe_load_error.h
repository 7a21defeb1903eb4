// Putting a file error into words for the log, where a loader drops a file or
// a table and goes on.
#pragma once

#include <exception>
#include <string>

#include "files/riff/tag.h"

namespace io {

// A short text on why a data file, or a part of one, could not be read: the
// engine error's own description (util::RuntimeError::description, so the
// errors of every floor describe themselves), else the what text.
// `expectedForm` is the chunk form the loader asked for (0 when it did not
// read a chunk file); it names what was wanted when another form was found.
std::string DescribeLoadError(const std::exception& error, riff::Tag expectedForm = 0);

// The same for the exception being handled; for a catch (...) block.
std::string DescribeCurrentLoadError(riff::Tag expectedForm = 0);

}  // namespace io
