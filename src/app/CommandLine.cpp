/*
 * Turns the program's arguments into an Options record or one line of error text, and holds the
 * help text. parseCommandLine walks the arguments once, handing each option to one of three local
 * readers (a string, a number in a range, a flag), which share the current index, the value after
 * '=' and the error text. The first failure ends the walk. Rules about options that exclude or
 * need one another are tested after the walk, so the order in which they were typed does not
 * matter.
 */
#include "app/CommandLine.h"

#include <charconv>

#include "store/StageSet.h"

namespace {
// A value as the message quotes it: a bare number as it is, anything else in quotes and cut short.
std::string printableValue(const std::string& text) {
  // A cut value gains dots, so even a number of 41 digits counts as not plain and is shown in
  // quotes.
  std::string shown = text.size() > 40 ? text.substr(0, 40) + "..." : text;
  // Control characters become '?' so that the message stays on one line. The cast matters where
  // char is signed: bytes from 0x80 up would be negative, pass the test below 0x20 and spoil UTF-8
  // text.
  for (char& c : shown)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  // The search also finds nothing in an empty string, hence the separate test: an empty value is
  // shown as a pair of quotes. So 9 and -3 stay bare, while 4x is quoted.
  const bool plain = !shown.empty() && shown.find_first_not_of("-0123456789") == std::string::npos;
  return plain ? shown : "\"" + shown + "\"";
}

// True only when the whole text is one number that fits T. For "8x" from_chars reads the 8 and
// stops before the end, so the result is false although value was written. A leading space or plus
// sign is refused too.
template <typename T>
bool parseNumber(const std::string& text, T& value) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end && !text.empty();
}
}  // namespace

// The ranges and defaults here are plain text, so they must be changed together with the code that
// applies them: the stages 1..8 in parseCommandLine, the 600000 ms in GameRun.cpp.
const char* usageText() {
  return "usage: pimbrook [options]\n"
         "  --data DIR          the data folder (holding bmp/ wav/ mid/ dat/)\n"
         "  --stage N           skip the title and start stage N (1..8)\n"
         "  --stage-file FILE   like --stage 1, with stage 1 read from FILE\n"
         "  --seed N            seed the random source with N\n"
         "  --headless          no window, no audio; virtual time, as fast as it runs\n"
         "  --keys FILE         the held keys over time (\"MS KEYS\" lines); a recording\n"
         "                      also gives the seed and first stage unless they are given\n"
         "  --record FILE       write the keys held over this run as a key timeline\n"
         "  --high-score-file FILE  keep the best runs and the floors reached beside FILE\n"
         "                      (best-runs, floors-reached), FILE being an older game's\n"
         "                      high score, taken once as the first best run (window runs\n"
         "                      keep them in $XDG_DATA_HOME/pimbrook); the high score\n"
         "                      itself starts at 10000 at every start and is never kept\n"
         "  --run-ms MS         headless: stop once virtual time passes MS (default 600000)\n"
         "  --dump-state FILE   write the state as JSON when the program ends\n"
         "  --trace FILE        write the state as one JSON line after every play tick\n"
         "  --screenshot FILE   write the last picture shown as PNG when the program ends\n"
         "  --scale N           window scale factor\n"
         "  --fullscreen        start in fullscreen\n"
         "  --soundfont FILE    the General MIDI soundfont for the music\n"
         "  --nosound           no sound effects\n"
         "  --nomusic           no music\n"
         "  --pause-on-focus-loss  stop the play timer while the window has no focus\n"
         "  --as-in-a-page      as the web page plays: the title offers no quit and the\n"
         "                      continue menu's QUIT goes back to the title\n"
         "  --edit FILE         open the stage editor on FILE (a new stage if it does not exist),\n"
         "                      or on the stage set in folder FILE\n"
         "  --stage-set SET     play the stage set in folder SET (its set.conf and stages) or\n"
         "                      in the archive SET (.tar or .zip) as the game plays its own\n"
         "  --pack-set FILE     with --stage-set: write the set as one .tar or .zip and end\n"
         "  --help              this text\n"
         "  --version           the version\n"
         "On the title F1 shows the help, Tab the options, F2 the best runs, Up and Down\n"
         "choose a floor already reached to start at, Escape asks whether to quit.\n"
         "In play P or Pause (a pad's Start) pauses and resumes (F1 the help while paused).\n"
         "In a window F10 steps the scale and F11 or Alt+Enter toggles fullscreen; both are\n"
         "kept, with what the options set, in $XDG_CONFIG_HOME/pimbrook/settings.conf\n"
         "(options given here win for the run and are not kept). F12 saves a picture into the Pictures folder of\n"
         "~/.config/user-dirs.dirs (else ~/.local/share/pimbrook/screenshots).\n"
         "The keys of play are kept in $XDG_CONFIG_HOME/pimbrook/keys.conf (lines such as\n"
         "  \"Up = W\", the game's key and the keyboard's; written by the options' key lines).\n"
         "files read: the data folder (bmp/ wav/ mid/ dat/), ~/.config/pimbrook/keys.conf and\n"
         "  settings.conf, ~/.config/user-dirs.dirs, the best runs and floors reached, an older\n"
         "  game's high score, the soundfont (/usr/share/sounds/sf2/default-GM.sf2, else\n"
         "  sf3/default-GM.sf3, else one of Debian's GM soundfonts, TimGM6mb.sf2 first); written:\n"
         "  keys.conf, settings.conf, ~/.local/share/pimbrook/best-runs and floors-reached,\n"
         "  F12 pictures, and the files named by the options above\n"
         "exit status: 0 normal end; 1 no display, a missing picture or an unexpected error;\n"
         "  2 a bad command line or --keys file; 3 a --record, --dump-state, --trace or\n"
         "  --screenshot or --pack-set file could not be written (none is left half-written),\n"
         "  or the --help or --version text;\n"
         "  4 a stage file or a stage set could not be opened or read (after its message box);\n"
         "  5 the display went away under the window (the files are written as at a close)\n";
}

// Expects o with its default values: only what the arguments name is written, and the checks at
// the end take an empty string or 0 as not given. After a false, o keeps whatever was set before
// the failure.
bool parseCommandLine(const std::vector<std::string>& args, Options& o, std::string& error) {
  bool rangeSaid = false;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    std::optional<std::string> inlineValue;
    // Only the first '=' splits, so "--data=a=b" gives the value "a=b". The value has to be copied
    // out before name is shortened. An argument without the leading "--" is left whole.
    if (size_t eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
      inlineValue = name.substr(eq + 1);
      name = name.substr(0, eq);
    }
    // The option's value: after '=' or the next argument.
    auto value = [&](std::string& out) {
      // Tests whether there was an '=', not whether text followed it: "--data=" yields an empty
      // value here and does not swallow the next argument.
      if (inlineValue) {
        out = *inlineValue;
      } else if (i + 1 < args.size()) {
        // Moves the outer loop's index as well, so the walk goes on after the value.
        out = args[++i];
      } else {
        error = "option " + name + " needs a value";
        return false;
      }
      // An empty string in Options means the option was not given, so an empty value is refused
      // rather than silently ignored.
      if (out.empty()) {
        error = "option " + name + " needs a value";
        return false;
      }
      return true;
    };
    // A value out of range names what the option takes: "--stage: 9 is not a stage (1 to 8)".
    auto number = [&](auto& out, long long low, long long high, const char* what) {
      std::string text;
      // "--stage --headless": the next option is no value; the number is missing.
      const bool nextIsOption = !inlineValue && i + 1 < args.size() && args[i + 1].rfind("--", 0) == 0;
      // nextIsOption is tested first so that value() does not consume the following option. A
      // single dash is no option here: "--stage -3" goes on to the range check and is reported as
      // -3. The message replaces the one value() may have left.
      if (nextIsOption || !value(text)) {
        error = "option " + name + " needs a number (" + std::to_string(low) + " to " + std::to_string(high) + ")";
        rangeSaid = true;
        return false;
      }
      long long n = 0;
      // Text too large for long long fails in parseNumber and gets the same message as a number
      // outside the range.
      if (!parseNumber(text, n) || n < low || n > high) {
        error = name + ": " + printableValue(text) + " is not " + what + " (" + std::to_string(low) + " to " +
                std::to_string(high) + ")";
        rangeSaid = true;
        return false;
      }
      // Loses nothing as long as each caller's range fits its target, as 0 to 0xFFFFFFFF does for
      // the 32-bit seed.
      out = static_cast<std::remove_reference_t<decltype(out)>>(n);
      return true;
    };
    // A flag can only be switched on; "--headless=no" is an error, not a way to switch it off.
    auto flag = [&](bool& out) {
      if (inlineValue) {
        error = "option " + name + " takes no value";
        return false;
      }
      out = true;
      return true;
    };

    bool ok = true;
    // An option given twice keeps the later value: "--stage 2 --stage 5" starts stage 5. The
    // ranges of --stage and --scale begin at 1, which leaves 0 free to mean not given.
    if (name == "--data") ok = value(o.dataFolder);
    else if (name == "--stage") ok = number(o.stage, 1, 8, "a stage");
    else if (name == "--stage-file") ok = value(o.stageFile);
    else if (name == "--seed") {
      // Read into a plain integer first, because o.seed is an optional: "--seed 0" is a real seed,
      // while an unset one makes the run take its seed from the clock.
      std::uint32_t seed = 0;
      ok = number(seed, 0, 0xFFFFFFFFll, "a seed");
      if (ok) o.seed = seed;
    } else if (name == "--headless") ok = flag(o.headless);
    else if (name == "--keys") ok = value(o.keysFile);
    else if (name == "--record") ok = value(o.recordFile);
    else if (name == "--high-score-file") ok = value(o.highScoreFile);
    else if (name == "--run-ms") {
      // Goes through a local for the same reason: without the option a headless run stops at its
      // default time and a window run has no time limit.
      std::int64_t ms = 0;
      ok = number(ms, 0, 1ll << 53, "a number of milliseconds");
      if (ok) o.runMs = ms;
    } else if (name == "--dump-state") ok = value(o.dumpStateFile);
    else if (name == "--trace") ok = value(o.traceFile);
    else if (name == "--screenshot") ok = value(o.screenshotFile);
    else if (name == "--scale") ok = number(o.scale, 1, 16, "a window scale");
    else if (name == "--fullscreen") ok = flag(o.fullscreen);
    else if (name == "--soundfont") ok = value(o.soundfont);
    else if (name == "--nosound") ok = flag(o.noSound);
    else if (name == "--nomusic") ok = flag(o.noMusic);
    else if (name == "--pause-on-focus-loss") ok = flag(o.pauseOnFocusLoss);
    else if (name == "--as-in-a-page") ok = flag(o.asInAPage);
    else if (name == "--edit") ok = value(o.editFile);
    else if (name == "--stage-set") ok = value(o.stageSet);
    else if (name == "--pack-set") ok = value(o.packSet);
    else if (name == "--help" || name == "-h") ok = flag(o.help);
    else if (name == "--version") ok = flag(o.version);
    else {
      // Quotes the argument as typed, with any '=' part; no reader has run, so i still points at
      // it. Stray words that are no option end here too.
      error = "unknown option " + args[i];
      ok = false;
    }
    if (!ok) {
      // A value out of range already says what is allowed; the rest point to the list.
      if (!rangeSaid) error += " (try --help)";
      return false;
    }
  }
  // "--stage 1" is let through, since a stage file starts as stage 1 anyway.
  if (!o.stageFile.empty() && o.stage > 1) {
    error = "option --stage-file starts stage 1 and cannot go with --stage " + std::to_string(o.stage) + " (try --help)";
    return false;
  }
  if (!o.stageSet.empty() && !o.stageFile.empty()) {
    error = "option --stage-set plays its own stages and cannot go with --stage-file";
    return false;
  }
  // Together with the --edit check further down this also rules out --pack-set with --edit,
  // whether or not a set is named.
  if (!o.packSet.empty() && o.stageSet.empty()) {
    error = "option --pack-set writes the set that --stage-set names: give both";
    return false;
  }
  if (!o.packSet.empty() && !stageset::isArchiveName(o.packSet)) {
    error = "option --pack-set writes a .tar or a .zip archive, not " + o.packSet + " (try --help)";
    return false;
  }
  if (!o.editFile.empty() && !o.stageSet.empty()) {
    error = "option --edit cannot go with --stage-set (--edit DIR opens a set)";
    return false;
  }
  // Names only the first clash in the order listed: with both --headless and --keys given, the
  // message speaks of --headless.
  if (!o.editFile.empty()) {
    // The editor is a window of its own; it plays its stage itself (F5).
    const char* other = o.headless ? "--headless" : o.stage ? "--stage" : !o.stageFile.empty() ? "--stage-file"
                        : !o.keysFile.empty() ? "--keys" : !o.recordFile.empty() ? "--record" : nullptr;
    if (other) {
      error = std::string("option --edit opens the stage editor and cannot go with ") + other + " (try --help)";
      return false;
    }
  }
  return true;
}
