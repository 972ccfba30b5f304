#pragma once
// The window-size limiter on a Qt window: the registry's answer to the track-size query
// becomes the window's minimum and maximum size.

#include <memory>

class QWidget;

namespace tq {

class CLimitForm;

// A limiter bound to window (its id is the widget's address), with the limits of the
// window's screen.
std::unique_ptr<CLimitForm> MakeLimitForm(QWidget* window);
// Applies the registry's answer for window; without an answer the window is unbounded.
// The limiter's widths are inside widths: extraWidth (the window's side borders) is added.
void ApplyLimits(QWidget* window, const CLimitForm* limiter, int extraWidth = 0);

}  // namespace tq
