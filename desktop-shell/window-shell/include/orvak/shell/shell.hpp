// The whole public interface of the window shell.
#pragma once

#include "orvak/shell/acl.hpp"
#include "orvak/shell/app.hpp"
#include "orvak/shell/command.hpp"
#include "orvak/shell/context.hpp"
#include "orvak/shell/errors.hpp"
#include "orvak/shell/process.hpp"
#include "orvak/shell/runtime.hpp"
#include "orvak/shell/window.hpp"
