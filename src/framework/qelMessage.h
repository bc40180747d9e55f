#pragma once

// Modal message box that logs the user's answer. Every box of the program is shown with
// one of the styles named below and answers with one of the answers named below; no other
// file spells a style or an answer as a number or as the toolkit's flags (a scan of the
// sources fails on one). Returns the answer, 0 when there was none, kQelAnswerNotShown when
// the text could not be formatted or the box could not be shown.

#include "framework/qelMessagePresenter.h"

#include <cstdint>
#include <string>

int32_t qelMessage(int32_t style, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Style bit of a Yes/No question whose keeping answer, No, is the default key (the one
// Return presses). It is the toolkit's own bit (wxNO_DEFAULT), which the plain box honours;
// a caller names it only through kQelBoxYesNoKeeping.
constexpr int32_t kQelMessageNoDefault = 0x80;

// The styles of the boxes (the toolkit's own bits). A box that tells has an OK key alone,
// with the warning, error or information icon, or with none named (it then shows the
// information icon).
constexpr int32_t kQelBoxOk = 0x4;
constexpr int32_t kQelBoxOkWarning = 0x104;
constexpr int32_t kQelBoxOkError = 0x204;
constexpr int32_t kQelBoxOkInfo = 0x804;
// A box that asks has Yes and No and shows the question icon unless it warns. Return
// presses Yes, except in the keeping question, asked where Yes replaces or deletes a file
// or a program, or may end the program: there it presses No, which keeps what is there.
constexpr int32_t kQelBoxYesNo = 0xA;
constexpr int32_t kQelBoxYesNoKeeping = kQelBoxYesNo | kQelMessageNoDefault;
constexpr int32_t kQelBoxYesNoWarning = 0x10A;
constexpr int32_t kQelBoxYesNoCancelWarning = 0x11A;

// Every style above: the tests show a box of each.
constexpr int32_t kQelBoxStyles[] = {kQelBoxOk,    kQelBoxOkWarning,    kQelBoxOkError,      kQelBoxOkInfo,
                                     kQelBoxYesNo, kQelBoxYesNoKeeping, kQelBoxYesNoWarning, kQelBoxYesNoCancelWarning};

// The answers of a box: the key the user pressed (the toolkit's own bits).
constexpr int32_t kQelAnswerYes = 0x2;
constexpr int32_t kQelAnswerOk = 0x4;
constexpr int32_t kQelAnswerNo = 0x8;
constexpr int32_t kQelAnswerCancel = 0x10;
// The answer of a box that could not be shown: no key was pressed. It is neither Yes nor
// OK, so a caller that acts on one of them takes it as a refusal.
constexpr int32_t kQelAnswerNotShown = 0xA;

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
