/*
 * Runs ParseOptions() on literal argument lists and checks either the parsed values or the error
 * text. An empty error means success, so accepted input is checked for that and rejected input for
 * a telling part of the message.
 */
#include "station/options.h"

#include <gtest/gtest.h>

#include <vector>

namespace ws {
namespace {

ParsedOptions Parse(std::vector<std::string_view> arguments) {
  return ParseOptions(arguments);
}

TEST(OptionsTest, AcceptsEveryOptionInBothForms) {
  // Values come both after an equals sign and as the next argument. The lone "-" is taken as the
  // log's value although it begins with a dash.
  const ParsedOptions parsed = Parse({"--headless", "--simulate", "--screenshot=shot.png", "--log",
                                      "-", "--wind-speed=12.5", "--wind-from", "ENE", "--seed=42"});
  ASSERT_EQ(parsed.error, "");
  EXPECT_EQ(parsed.options.screenshot_path, "shot.png");
  EXPECT_EQ(parsed.options.log_path, "-");
  EXPECT_EQ(parsed.options.wind_speed_kmh, 12.5);
  EXPECT_EQ(parsed.options.wind_from, 4);
  EXPECT_EQ(parsed.options.seed, 42u);
  EXPECT_TRUE(Parse({}).error.empty());
  EXPECT_TRUE(Parse({"--help"}).options.help);
  EXPECT_TRUE(Parse({"--version"}).options.version);
}

TEST(OptionsTest, RejectsWhatItCannotUseWithAMessageNamingIt) {
  struct Case {
    std::vector<std::string_view> arguments;
    const char* message_part;
  };
  // A missing value and an empty one get different messages. Speeds must be finite, in range and
  // free of trailing text, and the last seed is larger than 32 bits can hold.
  const Case cases[] = {
      {{"--fast"}, "unknown option '--fast'"},
      {{"-h"}, "unexpected argument '-h'"},
      {{"shot.png"}, "unexpected argument 'shot.png'"},
      {{"--screenshot"}, "needs a value"},
      {{"--screenshot="}, "needs a file name"},
      {{"--headless=yes"}, "takes no value"},
      {{"--wind-speed=fast"}, "'fast' is not a speed"},
      {{"--wind-speed=-1"}, "not a speed"},
      {{"--wind-speed=143"}, "not a speed"},
      {{"--wind-speed=nan"}, "not a speed"},
      {{"--wind-speed=12km"}, "not a speed"},
      {{"--wind-from=NORTH"}, "'NORTH' is not a compass point"},
      {{"--wind-from=16"}, "not a compass point"},
      {{"--seed=-3"}, "not a whole number"},
      {{"--seed=99999999999"}, "not a whole number"},
  };
  for (const Case& c : cases) {
    const std::string error = Parse(c.arguments).error;
    // An argument wrongly accepted fails here too, because its empty error contains no message
    // part.
    EXPECT_NE(error.find(c.message_part), std::string::npos)
        << c.arguments[0] << " gave: " << error;
  }
}

}  // namespace
}  // namespace ws
