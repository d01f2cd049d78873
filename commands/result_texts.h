#pragma once
// The msg texts of replies, exactly as the page expects them.

namespace ResultText {

inline constexpr char kOk[] = "success";
inline constexpr char kCloneOk[] = "ok";
// Kept as is: also the answer of a failed VMware clone, VirtualBox wording and
// all; the page and users' scripts recognise a failed clone by this one text.
inline constexpr char kCloneFailed[] = "No VBox virtual machine registered!";
inline constexpr char kExecFailed[] = "failed:Execution failed, please check the environment!";
inline constexpr char kNoConfig[] =
    "There is no configuration file, or the corresponding file and directory do not exist!";
inline constexpr char kNoVboxPrefs[] = "no file with VBoxPrefs.json!";
inline constexpr char kNoVboxList[] = "no file with vboxBootlist.json!";
inline constexpr char kSaveFailed[] = "failed";
inline constexpr char kVersion[] = "Get the Version";
// A command stopped by "cancel" before it was done.
inline constexpr char kCancelled[] = "cancelled";
// "cancel" naming a tag that nothing runs or waits under.
inline constexpr char kNothingToCancel[] = "no running or waiting command has this tag";

// Kept as is: sentinels in place of the text, list or number asked for; the
// page and users' scripts test for exactly these values.
inline constexpr char kNoList[] = "-1";             // a list or settings text that is not there
inline constexpr char kNoVmwareSettings[] = "false";  // "resultjson" without VMware settings
inline constexpr int kFailedResult = -1;            // the VirtualBox commands' numeric result

}  // namespace ResultText
