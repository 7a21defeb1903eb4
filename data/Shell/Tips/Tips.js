// What the tip and pop-up pages share: drawing a command into the page and
// fitting the window to it, and running a pop-up's command as a jump.
var Tips = (function () {
  'use strict';

  // The content's margin in the window, in points (Tips.css).
  var kMargin = 6;

  // Draws the set into `content` (then lets `more` add to it), and sizes the
  // window to the content: narrower only, as tall as the text.
  function show(content, parameters, more) {
    // The content wraps at the window's width whatever the view's own size
    // is while the window is hidden.
    var width = Math.max(1, Math.floor(external.Width) - 2 * kMargin);
    content.style.maxWidth = width + 'px';
    CommandReferences.fill(content, parameters);
    if (more) more(content);
    var drawn = content.getBoundingClientRect();
    var fitWidth = Math.ceil(drawn.width) + 2 * kMargin;
    if (fitWidth < external.Width) external.Width = fitWidth;
    external.Height = Math.ceil(drawn.height) + 2 * kMargin;
    document.title = content.textContent;
  }

  // Runs the pop-up's command as the jump it describes.
  function jump(parameters) {
    var command = Application.CreateParameters();
    command.Parse(parameters.Render());
    command.SetValue('jump', '');
    Application.ExecuteCommandParamsObject(command);
  }

  return { show: show, jump: jump };
})();
