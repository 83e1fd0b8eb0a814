// Precompiled once per build folder and shared by every module that uses widgets
// (TessaryPrecompiled.cmake). Only third-party headers belong here (see Core.h).
#pragma once

#include "Core.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>
