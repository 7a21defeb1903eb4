// The program's Bible tools and Bible reference converter over the sample
// library: the KJV and the WEB say in their metadata that they carry inline
// Strong's numbers; Strong's Greek dictionary is no Bible.

var tools = Application.BibleTools;
assert(tools !== null, 'the Bible tools are there');
assertEqual(tools.ResourceHasStrongsNumbers('SAMPLE:KJV'), true);
assertEqual(tools.ResourceHasStrongsNumbers('SAMPLE:WEB'), true);
assertEqual(tools.ResourceHasStrongsNumbers('SAMPLE:StrongsGreek'), false);
assertEqual(tools.ResourceHasStrongsNumbers('SAMPLE:NONE'), false, 'not installed');
assertThrows(function () { tools.ResourceHasStrongsNumbers(null); }, 'Invalid parameter not satisfying: resourceID != nil');
assertEqual(tools.HasGrammarResources(), false);
assertEqual(tools.HasVisualizationResources(), false);
assertEqual(tools.HasCriticalApparatusResources(), false);
assertEqual(tools.strongsResources, undefined, 'only the script names are visible');

// References between the shipped versification maps.
var converter = Application.BibleDataTypeReferenceConverter;
assert(converter !== null, 'the converter is there');
assertEqual(converter.ConvertBibleReference('bible.19.10.1', 'bible+Synodal'), 'bible+Synodal.19.9.12',
            'a verse the two maps number differently');
assertEqual(converter.ConvertBibleReference('bible+Synodal.19.9.12', 'bible'), 'bible.19.10.1', 'and back');
assertEqual(converter.ConvertBibleReference('bible.1.1.1', 'bible+Synodal.2.3.4'), 'bible+Synodal.1.1.1',
            'a verse that keeps its place; the target names only the map');
assertEqual(converter.ConvertBibleReference('bible.19.10.1-19.10.3', 'bible+Synodal'),
            'bible+Synodal.19.9.12-19.9.14', 'a range');

var before = Host.LogLines('Reference converter could not call ConvertBibleReference');
assertEqual(converter.ConvertBibleReference('strongs.1', 'bible+Synodal'), '', 'no Bible reference');
assertEqual(converter.ConvertBibleReference('bible.19.10.1', 'strongs+h'), '', 'no Bible target');
assertEqual(converter.ConvertBibleReference(null, null), '');
assertEqual(Host.LogLines('Reference converter could not call ConvertBibleReference'), before + 3,
            'each failed call is logged');
