#pragma once

// Modal message box that logs the user's answer. Styles: kQelBoxOkError (below) = OK
// button with error icon, 0xA = Yes and No. Returns the answer, 0 when there was none, 0xA when
// the text could not be formatted or the box could not be shown.

#include "framework/qelMessagePresenter.h"

#include <cstdint>
#include <string>

int32_t qelMessage(int32_t style, const char* format, ...) __attribute__((format(printf, 2, 3)));

// The styles of the boxes that only tell (the toolkit's own bits): an OK button alone, and
// with the warning, error or information icon.
constexpr int32_t kQelBoxOk = 0x4;
constexpr int32_t kQelBoxOkWarning = 0x104;
constexpr int32_t kQelBoxOkError = 0x204;
constexpr int32_t kQelBoxOkInfo = 0x804;

// Style bit of a Yes/No question whose keeping answer, No, is the default key (the one
// Return presses): every question before a file is replaced or deleted carries it, in
// either box. It is the toolkit's own bit (wxNO_DEFAULT), which the plain box honours.
constexpr int32_t kQelMessageNoDefault = 0x80;

// True for a box that asks: it has Yes or No, or OK beside Cancel.
bool qelMessageAsks(int32_t style);
// The style as every box shows it: one that names no icon gets the question icon when it
// asks and the information icon otherwise.
int32_t qelMessageIconed(int32_t style);

// Shows a box that a presenter held back, through the presenter that puts it on the
// screen, as qelMessage shows one: counted as open while it is up, the user's answer
// logged. Returns the answer.
int32_t qelMessageShowHeld(qelMessagePresenter& screen, const std::string& text, const std::string& caption,
                           int32_t style);

// True while a box is open (nested boxes count twice).
bool qelMessageIsShowing();

// The window is hidden and destroyed before the next box (replaces an earlier one).
void qelMessageSetAllergicWindow(qelWindowHandle window);

// Caption of every box; "No Title" until the host sets the product title.
void qelMessageSetTitle(const std::string& title);
std::string qelMessageTitle();
