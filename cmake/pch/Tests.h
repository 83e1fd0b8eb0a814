// Precompiled once per build folder and shared by every test executable
// (TessaryPrecompiled.cmake). Only third-party headers belong here (see Core.h). QtTest's headers
// do not: they read definitions that differ from one test executable to the next (its build
// folder), so no precompiled copy of them could be shared.
#pragma once

#include "Widgets.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
