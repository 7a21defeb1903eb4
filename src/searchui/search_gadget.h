// A search started without a dialog (`VSearchGadget`): one search text and
// a list of resources become a running search in the results window. The
// reading window's context menu searches this way for a selected word or
// reference in its resource, the open resources or all of them:
//
//   VSearchGadget gadget(finder);
//   gadget.addSearchTargets(ids);
//   gadget.setSearchString("love");
//   gadget.start();
//
// The text is read as the basic search dialog reads it (the advanced query
// language). Main thread only; not visible to pages.
#pragma once

#include <string>
#include <vector>

#include "frontend/results_window.h"

namespace searchui {

class VSearchGadget {
 public:
  explicit VSearchGadget(reports::ResultsWindowFinder finder) : finder_(std::move(finder)) {}

  void setSearchString(std::string text) { searchString_ = std::move(text); }
  const std::string& searchString() const { return searchString_; }
  // Appended in order; duplicates stay.
  void addSearchTarget(std::string resourceID) { searchTargets_.push_back(std::move(resourceID)); }
  void addSearchTargets(const std::vector<std::string>& resourceIDs);
  const std::vector<std::string>& searchTargets() const { return searchTargets_; }

  // Nothing for an empty text. Else finds the results window (the search
  // target, reloaded, or a new standard one) and runs the search there; a
  // text that does not translate starts nothing. Keeps no reference to the
  // window or its agent.
  void start();

 private:
  reports::ResultsWindowFinder finder_;
  std::string searchString_;
  std::vector<std::string> searchTargets_;
};

}  // namespace searchui
