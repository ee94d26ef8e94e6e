#pragma once
// The words the sample site's titles, names and comments are made of.

#include <string>
#include <vector>

namespace server::sample_words {

extern const std::vector<std::string> kTitlePrefixes;
extern const std::vector<std::string> kTitleSubjects;
extern const std::vector<std::string> kTitleSuffixes;
extern const std::vector<std::string> kTvSeries;
extern const std::vector<std::string> kVarietyShows;
extern const std::vector<std::string> kCartoons;
extern const std::vector<std::string> kMovies;
extern const std::vector<std::string> kNicknames;
extern const std::vector<std::string> kComments;
extern const std::vector<std::string> kTags;
extern const std::vector<std::string> kMediaTitles;

}  // namespace server::sample_words
