#pragma once
// The texts fetched one at a time, by name, each with its section and item in
// the message table beside it. Texts read a section at a time (menu titles,
// option labels, start-up lines) are fetched by their section's name and the
// item's number. Code never names a section by its raw number.

#include "base/message_table.h"

namespace korvane {

// Sections read item by item.
inline constexpr int kMsgScanSwitchWords = 0;   // the scanner's switch words
inline constexpr int kMsgCleanSwitchWords = 1;  // the disinfector's switch words
inline constexpr int kMsgMenuTitles = 2;        // the six items of the menu bar
inline constexpr int kMsgScanLabels = 4;        // the scan options' field labels
inline constexpr int kMsgCleanUpLabels = 5;     // the Clean Up options' field labels
inline constexpr int kMsgCharacteristics = 8;   // the Information screen's characteristics
inline constexpr int kMsgPanelTexts = 16;
inline constexpr int kMsgRunErrorTexts =
    20;  // the run-time errors' descriptions       // the panel's lines
inline constexpr int kMsgQuickKeys = 3;       // "F1:Scan Drive *" .. F4
inline constexpr int kMsgListButtons = 11;    // "F1 : Add", Edit, Remove
inline constexpr int kMsgBanner = 15;         // the start-up lines
inline constexpr int kMsgNotFound = 17;       // items 1-3: a program not found
inline constexpr int kMsgInfoLabels = 7;      // "Virus Name..." .. "Damage done by virus :"
inline constexpr int kMsgSetUpItems = 9;      // "Program" .. "Save Set Up"
inline constexpr int kMsgProgramLabels = 10;  // the Program set-up's field labels
inline constexpr int kMsgFormLabels = 12;     // the virus record form's six labels
inline constexpr int kMsgFormTitles = 13;     // "Virus To Add", "... Edit", "... Remove"

// Buttons and answers.
inline constexpr MessageId kMsgListKey{6, 1};    // "F10: List"
inline constexpr MessageId kMsgReturnKey{6, 2};  // "Esc: Return"
inline constexpr MessageId kMsgYes{14, 1};
inline constexpr MessageId kMsgNo{14, 2};
inline constexpr MessageId kMsgContinue{14, 3};
inline constexpr MessageId kMsgOkayKey{14, 4};    // "F10: Okay"
inline constexpr MessageId kMsgCancelKey{14, 5};  // "Esc: Cancel"

// The panel.
inline constexpr MessageId kMsgPanelWriting{16, 4};        // "Writing"
inline constexpr MessageId kMsgPanelConfiguration{16, 5};  // "Configuration"
inline constexpr MessageId kMsgPanelFile{16, 6};           // "File..."
inline constexpr MessageId kMsgPanelQuit{16, 7};           // "QUIT"
inline constexpr MessageId kMsgPanelAreYouSure{16, 8};
inline constexpr MessageId kMsgPanelRunning{16, 9};  // above the scanner's caption
inline constexpr MessageId kMsgPanelRunningClean{16, 12};
inline constexpr MessageId kMsgPanelCleanUp{16, 13};  // "Clean Up..."

inline constexpr MessageId kMsgCaptionLocal{16, 10};    // the scanner's caption, a local drive
inline constexpr MessageId kMsgCaptionNetwork{16, 11};  // ... a network drive

// Texts looked for in a scanner's output lines: a report, a virus active in
// memory, where it is, the progress line, and a break.
inline constexpr MessageId kMsgCaptureFound{22, 1};
inline constexpr MessageId kMsgCaptureActive{22, 2};
inline constexpr MessageId kMsgCaptureIn{22, 3};
inline constexpr MessageId kMsgCaptureHelp{22, 4};
inline constexpr MessageId kMsgCaptureScanning{22, 5};
inline constexpr MessageId kMsgCaptureBreak{22, 6};

// Message boxes.
inline constexpr MessageId kMsgCannotDoThat{17, 4};  // "Sorry, but I can't do that."
inline constexpr MessageId kMsgDosErrorOccurred{17, 5};
inline constexpr MessageId kMsgCleanUpAborted{17, 6};     // "User aborted Clean Up with Ctrl-Break"
inline constexpr MessageId kMsgQueueHasData{17, 7};       // "CLEAN UP QUEUE STILL HAS DATA!"
inline constexpr MessageId kMsgGoOnWithCleanUp1{17, 8};   // "Do you wish to continue with the"
inline constexpr MessageId kMsgGoOnWithCleanUp2{17, 9};   // "Clean Up sequence?"
inline constexpr MessageId kMsgOptionsLocked{17, 10};     // "KORVANE OPTIONS ARE LOCKED!"
inline constexpr MessageId kMsgPasswordRequired{17, 11};  // "PASSWORD ACCESS IS REQUIRED."
inline constexpr MessageId kMsgPassword{17, 12};          // "Password"
inline constexpr MessageId kMsgConfigChanged{17, 13};
inline constexpr MessageId kMsgSaveConfig{17, 14};  // "Do you wish to save new configuration?"

// The exit handler's reports.
inline constexpr MessageId kMsgCannotRun{18, 1};
inline constexpr MessageId kMsgAdapterRequired{18, 2};  // "*" stands for the adapter
inline constexpr MessageId kMsgDosVersionRequired{18, 3};
inline constexpr MessageId kMsgNoBufferMemory{18, 4};
inline constexpr MessageId kMsgObsoleteConfig{18, 5};
inline constexpr MessageId kMsgRunTimeError{19, 1};
inline constexpr MessageId kMsgErrorAddress{19, 2};
inline constexpr MessageId kMsgErrorCode{19, 3};
inline constexpr MessageId kMsgErrorDescription{19, 4};

// The DOS shell and the reports.
inline constexpr MessageId kMsgTypeExit{21, 1};  // "Type EXIT to return to Korvane ..."
inline constexpr MessageId kMsgReportDate{21, 2};
inline constexpr MessageId kMsgReportTime{21, 3};

}  // namespace korvane
