// A page's search through an agent of its own: the query assigned, the
// search started and waited for, the results read both ways, and each
// parameter check met as an exception.

var agent = Host.CreateSearchAgent();
assertEqual(agent.Status, 0, 'a new agent is idle');
assertEqual(agent.Query, null, 'and has no query');
assertEqual(typeof agent.continueSearch, 'undefined', 'continuing is not a page\'s');
assertEqual(typeof agent.runSynchronousSearch, 'undefined');
assertEqual(typeof agent.topicResultsForResourceID, 'undefined');

var query = Host.NewDocument();
assert(query.loadXML('<qel-search-query><options><document-level name="verse"/></options>' +
                     Host.Translate('love AND world') + '<range><resource resource-id="' + Host.ResourceID +
                     '"/></range></qel-search-query>'));
agent.Query = query.documentElement;
assertEqual(agent.Query.tagName, 'qel-search-query');

agent.Start();
for (var turns = 0; agent.Status != 4 && turns < 20000; ++turns) Host.Wait(10);
assertEqual(agent.Status, 4, 'the search ends');
assert(agent.ResultCount > 0, 'it finds verses');
assert(agent.HitCount >= 2 * agent.ResultCount, 'both words in each verse');
assertEqual(agent.GetResourceHitCount('anything'), agent.HitCount);

var resources = agent.GetResultResources();
assertEqual(resources.Count, 1);
assertEqual(resources.Item(0), Host.ResourceID);
assertEqual(agent.GetResourceResultCount(Host.ResourceID), agent.ResultCount);

var template = Host.NewDocument();
assert(template.loadXML('<qel-search-results><results resource="" count="" hit-count=""/>' +
                        '<results resource="' + Host.ResourceID + '"><result index="0" article="">' +
                        '<hits hit-count=""><hit pos="" term-id=""/></hits></result></results></qel-search-results>'));
var filled = agent.Results(template.documentElement);
assertEqual(filled.tagName, 'qel-search-results');
var counted = filled.selectSingleNode('results[@count]');
assertEqual(counted.getAttribute('resource'), Host.ResourceID);
assertEqual(Number(counted.getAttribute('count')), agent.ResultCount);
var first = filled.selectSingleNode('results/result');
assertEqual(first.getAttribute('index'), '0');
assert(/^HVR-AOL:\d+\.\d+\.0$/.test(first.getAttribute('article')), first.getAttribute('article'));
assertEqual(filled.selectNodes('results/result/hits/hit').length,
            Number(first.selectSingleNode('hits').getAttribute('hit-count')));

var names = Host.NewStrings();
names.Add('article');
names.Add('hit-count');
var data = agent.GetResultData(Host.ResourceID, names, 0, 1);
assertEqual(data.Count, 2);
assertEqual(data.Item(0), first.getAttribute('article'));
assertEqual(agent.GetResultData(Host.ResourceID, names, 0, 0), null, 'no results asked for: null');

assertThrows(function() { agent.GetResourceResultCount(null); }, 'resourceID != nil');
assertThrows(function() { agent.GetResultData(null, names, 0, 1); }, 'resourceID != nil');
assertThrows(function() { agent.GetResultData(Host.ResourceID, null, 0, 1); }, 'dataNames != nil');
assertThrows(function() { agent.GetResultData(Host.ResourceID, names, -1, 1); }, 'startIndex >= 0');
assertThrows(function() { agent.GetResultData(Host.ResourceID, names, 0, -1); }, 'resultsToRetrieve > 0');
var other = Host.NewDocument();
other.loadXML('<results/>');
assertThrows(function() { agent.Results(other.documentElement); }, 'qel-search-results');
assertThrows(function() { agent.Pause(); }, 'pauseSearch', 'pausing a finished search');

// The page goes on: the agent still answers, and clears.
agent.StopAndClear();
assertEqual(agent.ResultCount, 0);
assertEqual(agent.GetResultResources().Count, 0);
assertEqual(agent.Status, 4, 'clearing keeps the status');
