// The speech commands in the real program, against stand-ins for `which` and `spd-say` that record
// their arguments exactly (heard_speech_test.cpp runs the real ones).
#include <algorithm>
#include <string>
#include <vector>

#include "page_session.hpp"

namespace orvak::e2e {
namespace {

using Argv = std::vector<std::string>;

class Speech : public PageSession {
 protected:
  // The speak runs so far (every spd-say call but the "-C" stop runs).
  std::vector<Argv> speak_runs() {
    std::vector<Argv> out;
    for (auto& argv : bin_.calls("spd-say")) {
      if (argv != Argv{"-C"}) out.push_back(argv);
    }
    return out;
  }
  std::size_t stop_runs() {
    const auto calls = bin_.calls("spd-say");
    return static_cast<std::size_t>(std::count(calls.begin(), calls.end(), Argv{"-C"}));
  }
};

std::string repeat(std::string_view piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

TEST_F(Speech, SpeakRunsGetExactArguments) {
  start_driven();
  const std::string emoji = "\xF0\x9F\x98\x80";
  struct Case {
    Json args;
    Argv expected;  // the speak run's arguments
  };
  const std::vector<Case> cases = {
      {{{"text", "rate-1"}, {"rate", 1.0}}, {"-r", "0", "--", "rate-1"}},
      {{{"text", "rate-absent"}}, {"-r", "0", "--", "rate-absent"}},
      {{{"text", "rate-null"}, {"rate", nullptr}}, {"-r", "0", "--", "rate-null"}},
      {{{"text", "rate-0.5"}, {"rate", 0.5}}, {"-r", "-50", "--", "rate-0.5"}},
      {{{"text", "rate-1.5"}, {"rate", 1.5}}, {"-r", "50", "--", "rate-1.5"}},
      {{{"text", "rate-1.25"}, {"rate", 1.25}}, {"-r", "25", "--", "rate-1.25"}},
      {{{"text", "rate-2"}, {"rate", 2.0}}, {"-r", "100", "--", "rate-2"}},
      {{{"text", "rate-7"}, {"rate", 7}}, {"-r", "100", "--", "rate-7"}},
      {{{"text", "rate-0.1"}, {"rate", 0.1}}, {"-r", "-90", "--", "rate-0.1"}},
      {{{"text", "rate-0"}, {"rate", 0}}, {"-r", "-90", "--", "rate-0"}},
      {{{"text", "rate--3"}, {"rate", -3}}, {"-r", "-90", "--", "rate--3"}},
      {{{"text", "lang-fa"}, {"lang", "fa-IR"}}, {"-r", "0", "-l", "fa", "--", "lang-fa"}},
      {{{"text", "lang-en"}, {"lang", "en_US"}}, {"-r", "0", "-l", "en", "--", "lang-en"}},
      {{{"text", "lang-de"}, {"lang", "de"}}, {"-r", "0", "-l", "de", "--", "lang-de"}},
      {{{"text", "lang-empty"}, {"lang", ""}}, {"-r", "0", "-l", "", "--", "lang-empty"}},
      {{{"text", "lang-null"}, {"lang", nullptr}}, {"-r", "0", "--", "lang-null"}},
      {{{"text", "-C --help"}}, {"-r", "0", "--", "-C --help"}},
      {{{"text", "  padded\n"}}, {"-r", "0", "--", "  padded\n"}},
      {{{"text", repeat(emoji, 400) + "tail"}}, {"-r", "0", "--", repeat(emoji, 400)}},
      {{{"text", std::string(500, 'a')}}, {"-r", "0", "--", std::string(400, 'a')}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(invoke("tts_speak", c.args), ok(nullptr)) << c.args.dump();
  }
  // The speak runs are not waited for: let the last ones record themselves.
  ASSERT_TRUE(wait_until([&] { return speak_runs().size() >= cases.size(); }, 10s))
      << speak_runs().size() << " speak runs\n"
      << context();
  auto runs = speak_runs();
  std::vector<Argv> expected;
  for (const auto& c : cases) expected.push_back(c.expected);
  std::sort(runs.begin(), runs.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(runs, expected);
  // One stop run before each speak run, and one probe of `which` for each call.
  EXPECT_EQ(stop_runs(), cases.size());
  EXPECT_EQ(bin_.calls("which").size(), cases.size());
  EXPECT_EQ(bin_.calls("which").front(), Argv{"spd-say"});
}

TEST_F(Speech, NothingRunsForBlankTextsOrBadArguments) {
  start_driven();
  EXPECT_EQ(invoke("tts_speak", {{"text", "   \n\t"}}), ok(nullptr));
  EXPECT_EQ(invoke("tts_speak", {{"text", std::string(400, ' ') + "word"}}), ok(nullptr));
  EXPECT_EQ(invoke("tts_speak", {{"text", "x"}, {"rate", "1.5"}})["err"].get<std::string>().rfind(
                "invalid args `rate` for command `tts_speak`: ", 0),
            0u);
  EXPECT_EQ(invoke("tts_speak", {{"lang", "fa"}}),
            err("invalid args `text` for command `tts_speak`: command tts_speak missing required "
                "key text"));
  EXPECT_EQ(invoke("tts_speak", {{"text", 5}})["err"].get<std::string>().rfind(
                "invalid args `text` for command `tts_speak`: ", 0),
            0u);
  EXPECT_TRUE(bin_.calls("spd-say").empty());
  // The stop command probes and stops, whatever was said before.
  EXPECT_EQ(invoke("tts_stop", Json::object()), ok(nullptr));
  EXPECT_EQ(bin_.calls("spd-say"), std::vector<Argv>{{"-C"}});
}

TEST_F(Speech, WithoutTheSpeechProgram) {
  bin_.add({.name = "which", .exit_code = 1});
  start_driven();
  EXPECT_EQ(invoke("tts_available", Json::object()), ok(false));
  EXPECT_EQ(invoke("tts_speak", {{"text", "hello"}}), err("no tts backend"));
  EXPECT_EQ(invoke("tts_speak", {{"text", ""}}), err("no tts backend"));
  EXPECT_EQ(invoke("tts_stop", Json::object()), ok(nullptr));
  EXPECT_TRUE(bin_.calls("spd-say").empty());
  // The bridge, told there is no native speech, answers no ping and passes on no speak.
  EXPECT_EQ(run(R"(
    let pong = false;
    addEventListener("message", (e) => { if (e.data && e.data.type === "orvak.tts.pong") pong = true; });
    postMessage({type: "orvak.tts.ping"}, "*");
    await new Promise((r) => setTimeout(r, 500));
    postMessage({type: "orvak.tts.ping"}, "*");
    postMessage({type: "orvak.tts.speak", text: "bridge"}, "*");
    await new Promise((r) => setTimeout(r, 1000));
    return pong;)"),
            ok(false));
  EXPECT_TRUE(bin_.calls("spd-say").empty());
}

TEST_F(Speech, AvailabilityIsProbedOncePerProcess) {
  start_driven();
  EXPECT_EQ(invoke("tts_available", Json::object()), ok(true));
  // The speech program goes away: speak and stop notice at once, tts_available never does.
  bin_.add({.name = "which", .exit_code = 1});
  EXPECT_EQ(invoke("tts_available", Json::object()), ok(true));
  EXPECT_EQ(invoke("tts_speak", {{"text", "hello"}}), err("no tts backend"));
  EXPECT_EQ(invoke("tts_stop", Json::object()), ok(nullptr));
  EXPECT_TRUE(bin_.calls("spd-say").empty());
  EXPECT_EQ(bin_.calls("which").size(), 3u);  // the first tts_available, the speak and the stop
}

TEST_F(Speech, SpeakRunThatCannotStartAnswersTheSystemError) {
  // `which` says yes, but no spd-say exists anywhere on PATH.
  std::filesystem::remove(bin_.dir() / "spd-say");
  start_program(driver_address(), bin_.path(false));
  ASSERT_TRUE(wait_loaded("main")) << context();
  EXPECT_EQ(invoke("tts_speak", {{"text", "hello"}}),
            err("No such file or directory (os error 2)"));
}

}  // namespace
}  // namespace orvak::e2e
