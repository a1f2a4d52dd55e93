// The command line addon-sim and addon-runner share (tools/common/CommandLine.h): what each
// bad line says, the exit codes, and the help both print.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "common/CommandLine.h"

namespace standin_command_line {

// A program with each kind of option, read from a line of words.
struct Reading {
    std::string config, trace, world, audio, script, out, err;
    // The starting values stand when the line doesn't name the option, so 16 is the step of a line
    // without --step.
    long step = 16;
    bool first = false;
    int status = 0;

    // Does the whole reading in the constructor: builds the program, hands cli::Read the line and
    // keeps the status and both texts for the test to check. The options write into this object's
    // own fields, which hold their defaults before the body runs.
    Reading(std::vector<const char*> words, bool scriptRequired = true) {
        cli::Program program{"prog", scriptRequired,
                             cli::SessionFileOptions(config, trace, world, audio)};
        // The order of adding matters: the help lists the session file options first, then --step,
        // then --first.
        program.options.push_back(
            cli::Number("--step", "MS", "frame step", 1, 1000, "1 to 1000 ms", step));
        program.options.push_back(cli::Switch("--first", "first line\nsecond line", first));
        // Stands in for argv[0], so the count passed below includes it. The vector is taken by
        // value, so the caller's words stay as they were.
        words.insert(words.begin(), "prog");
        std::ostringstream outText, errText;
        status = cli::Read(program, static_cast<int>(words.size()), words.data(), script, outText,
                           errText);
        out = outText.str();
        err = errText.str();
    }
    // With no newline in err, find gives npos and substr returns the whole text, so an empty err
    // gives an empty line.
    std::string FirstErrorLine() const { return err.substr(0, err.find('\n')); }
};

TEST(CommandLine, AGoodLineRunsWithEveryValueTaken) {
    const Reading r(
        {"--config", "c.json", "--step", "40", "--first", "--trace", "t.jsonl", "s.txt"});
    // -1 means there is nothing to exit for and the program should run; 0 and 2 are exit codes.
    EXPECT_EQ(r.status, -1);
    EXPECT_EQ(r.config, "c.json");
    EXPECT_EQ(r.trace, "t.jsonl");
    EXPECT_EQ(r.step, 40);
    EXPECT_TRUE(r.first);
    EXPECT_EQ(r.script, "s.txt");
    EXPECT_EQ(r.out + r.err, "");
}

TEST(CommandLine, EachBadLineIsNamedOnItsOwnLineThenTheHelpAndExitsTwo) {
    struct Case {
        std::vector<const char*> words;
        const char* says;
    };
    // The --step cases cover both sides of the range, a number with trailing letters, and "-5",
    // which is taken as the option's value and not as another option.
    const Case cases[] = {
        {{"--frobnicate", "s.txt"}, "prog: unknown option --frobnicate"},
        {{"s.txt", "--config"}, "prog: --config needs a value (FILE)"},
        {{"--step", "0", "s.txt"}, "prog: --step takes 1 to 1000 ms, not \"0\""},
        {{"--step", "2000", "s.txt"}, "prog: --step takes 1 to 1000 ms, not \"2000\""},
        {{"--step", "12ms", "s.txt"}, "prog: --step takes 1 to 1000 ms, not \"12ms\""},
        {{"--step", "-5", "s.txt"}, "prog: --step takes 1 to 1000 ms, not \"-5\""},
        {{"a.txt", "b.txt"}, "prog: one script only, not \"a.txt\" and \"b.txt\""},
        {{"--first"}, "prog: no script given"},
        {{"", "s.txt"}, "prog: an empty argument"},
    };
    for (const Case& c : cases) {
        const Reading r(c.words);
        EXPECT_EQ(r.status, 2) << c.says;
        EXPECT_EQ(r.FirstErrorLine(), c.says);
        // The leading newline in the pattern makes the usage start a line of its own, after the
        // error.
        EXPECT_NE(r.err.find("\nusage: prog [options] SCRIPT\n"), std::string::npos) << c.says;
        EXPECT_EQ(r.out, "") << c.says;
    }
}

TEST(CommandLine, HelpGoesToStandardOutputAndExitsZero) {
    for (const char* help : {"-h", "--help"}) {
        // The unknown option after the help word must not turn this into an error, nor must the
        // lack of a script.
        const Reading r({"--step", "5", help, "--frobnicate"});
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
        // One column for the help, continued lines under it.
        EXPECT_EQ(r.out,
                  "usage: prog [options] SCRIPT\n"
                  "  --config FILE          vehicle configuration, copied into the game folder as "
                  "vehicleconfig.json\n"
                  "  --trace FILE           write every native call as JSON Lines\n"
                  "  --world FILE           write every entity, frame by frame, as JSON Lines\n"
                  "  --audio-timeline FILE  write each source voice's calls as JSON Lines\n"
                  "  --step MS              frame step\n"
                  "  --first                first line\n"
                  "                         second line\n"
                  "  -h, --help             this text\n");
    }
}

TEST(CommandLine, AScriptIsOptionalWhereTheProgramSaysSo) {
    const Reading r({"--first"}, false);
    EXPECT_EQ(r.status, -1);
    EXPECT_EQ(r.script, "");
    const Reading help({"--help"}, false);
    // The brackets around SCRIPT are how the usage line shows that it may be left out.
    EXPECT_EQ(help.out.substr(0, help.out.find('\n')), "usage: prog [options] [SCRIPT]");
}

}  // namespace standin_command_line
