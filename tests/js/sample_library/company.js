// Our own company as the sample library holds it, read by the program's
// application object at start-up: the item "About Vestamar's Maker" shows
// this company.
var vestamar = Application.Companies.Item('vestamar');
assert(vestamar !== null, 'the company is found by its name');
assertEqual(vestamar.Name, 'vestamar');
assertEqual(vestamar.Title('en'), 'The Vestamar Project');
assert(vestamar.GetDescription('en').indexOf('<p><b>Vestamar</b> is a desktop library') >= 0, 'the about text');
assertEqual(vestamar.Metadata.XML.selectSingleNode('contact-list/contact').getAttribute('lang'), 'en');
