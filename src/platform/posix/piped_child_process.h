#pragma once
// PipedChild through fork and exec: input and output share one end of a socket pair, standard
// error is a pipe, and one epoll set stands for all of them and the dialer's line in a wait.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/piped_child.h"

namespace quelt {

// nullptr when argv[0] is not found on PATH or cannot be run.
std::unique_ptr<PipedChild> StartPipedChild(const std::vector<std::string>& argv,
                                            const std::filesystem::path& dir);

}  // namespace quelt
