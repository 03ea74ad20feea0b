// Builds the cheat sheet from window.SHORTCUT_DATA, which the data file sets:
// [ { title, categories: [ { title, shortcuts: [ { title, shortcuts: [ { modifiers, characters } ] } ] } ] } ]
// Modifiers come as the words "control", "option", "shift" and "command"; the page names them as
// the keys a Linux user presses. Every text goes in as text, never as markup.
(function () {
  "use strict";

  // Shown in this order, as in the application's shortcut viewer.
  var MODIFIER_KEYS = [
    ["command", "Ctrl"],
    ["option", "Alt"],
    ["shift", "Shift"],
    ["control", "Super"]
  ];

  function element(tag, className, text) {
    var node = document.createElement(tag);
    if (className) node.className = className;
    if (text !== undefined) node.textContent = text;
    return node;
  }

  function list(value) {
    return Array.isArray(value) ? value : [];
  }

  function text(value) {
    return typeof value === "string" ? value : "";
  }

  function keyCap(label, className) {
    return element("kbd", "key " + className, label);
  }

  // One combination as key caps: the modifiers held, then the key itself.
  function combination(shortcut) {
    var caps = element("span", "combination");
    var words = list(shortcut && shortcut.modifiers).filter(function (word) { return typeof word === "string"; });
    MODIFIER_KEYS.forEach(function (entry) {
      if (words.indexOf(entry[0]) !== -1) caps.appendChild(keyCap(entry[1], "modifier modifier-" + entry[0]));
    });
    // A word the page does not know is still shown, as it came.
    words.forEach(function (word) {
      var known = MODIFIER_KEYS.some(function (entry) { return entry[0] === word; });
      if (!known) caps.appendChild(keyCap(word, "modifier"));
    });
    caps.appendChild(keyCap(text(shortcut && shortcut.characters).toUpperCase(), "character"));
    return caps;
  }

  function action(info) {
    var row = element("li", "action");
    row.appendChild(element("span", "action-title", text(info && info.title)));
    var keys = element("span", "action-keys");
    var shortcuts = list(info && info.shortcuts);
    if (shortcuts.length === 0) {
      keys.appendChild(element("span", "unassigned", "No shortcut assigned"));
    }
    shortcuts.forEach(function (shortcut, index) {
      if (index > 0) keys.appendChild(element("span", "or", "OR"));
      keys.appendChild(combination(shortcut));
    });
    row.appendChild(keys);
    return row;
  }

  function category(entry) {
    var card = element("article", "category");
    card.appendChild(element("h3", "category-title", text(entry && entry.title)));
    var actions = element("ul", "actions");
    list(entry && entry.shortcuts).forEach(function (info) {
      actions.appendChild(action(info));
    });
    card.appendChild(actions);
    return card;
  }

  function section(entry, index) {
    var block = element("section", "section");
    block.id = "section-" + index;
    block.appendChild(element("h2", "section-title", text(entry && entry.title)));
    var categories = element("div", "categories");
    list(entry && entry.categories).forEach(function (each) {
      categories.appendChild(category(each));
    });
    block.appendChild(categories);
    return block;
  }

  function render(data) {
    var sections = list(data);
    var container = document.getElementById("sheet-sections");
    var contents = document.getElementById("sheet-contents");
    var summary = document.getElementById("sheet-summary");
    if (sections.length === 0) {
      summary.textContent = "No shortcuts could be read for this sheet.";
      return;
    }
    var actionCount = 0;
    sections.forEach(function (entry, index) {
      container.appendChild(section(entry, index));
      var link = element("a", "contents-link", text(entry && entry.title));
      link.href = "#section-" + index;
      contents.appendChild(link);
      list(entry && entry.categories).forEach(function (each) {
        actionCount += list(each && each.shortcuts).length;
      });
    });
    summary.textContent = actionCount + " actions in " + sections.length + " sections";

    var print = document.getElementById("print-button");
    print.hidden = false;
    print.addEventListener("click", function () { window.print(); });
  }

  render(window.SHORTCUT_DATA);
})();
