// Builds the colour sheet from window.COLOR_DATA, which the data file sets:
// { name, colors: [ { color: { hex, hsl, rgb }, simulated: [ { type, color: { hex, hsl, rgb } } ] } ] }
// Every text goes in as text, never as markup.
(function () {
  "use strict";

  function element(tag, className, text) {
    var node = document.createElement(tag);
    if (className) node.className = className;
    if (text !== undefined) node.textContent = text;
    return node;
  }

  function colorText(color) {
    return color && typeof color.hex === "string" ? color.hex : "";
  }

  function texts(color) {
    var list = element("dl", "swatch-texts");
    [["Hex", color.hex], ["RGB", color.rgb], ["HSL", color.hsl]].forEach(function (row) {
      list.appendChild(element("dt", "", row[0]));
      list.appendChild(element("dd", "", row[1] || ""));
    });
    return list;
  }

  function simulations(simulated) {
    var list = element("ul", "simulations");
    (simulated || []).forEach(function (entry) {
      var item = element("li", "simulation");
      var chip = element("div", "simulation-chip");
      chip.style.backgroundColor = colorText(entry.color);
      chip.title = entry.type + " " + colorText(entry.color);
      item.appendChild(chip);
      item.appendChild(element("span", "simulation-name", entry.type));
      item.appendChild(element("span", "simulation-hex", colorText(entry.color)));
      list.appendChild(item);
    });
    return list;
  }

  function swatch(entry) {
    var card = element("section", "swatch");
    var block = element("div", "swatch-color");
    block.style.backgroundColor = colorText(entry.color);
    card.appendChild(block);
    var body = element("div", "swatch-body");
    body.appendChild(texts(entry.color || {}));
    body.appendChild(element("h2", "simulations-title", "Color vision"));
    body.appendChild(simulations(entry.simulated));
    card.appendChild(body);
    return card;
  }

  function render(data) {
    var name = data && typeof data.name === "string" && data.name !== "" ? data.name : "Untitled Palette";
    var colors = data && Array.isArray(data.colors) ? data.colors : [];
    document.title = name + " \u2014 Color Sheet";
    document.getElementById("palette-name").textContent = name;
    document.getElementById("palette-summary").textContent =
      colors.length === 1 ? "1 color" : colors.length + " colors";
    var container = document.getElementById("swatches");
    colors.forEach(function (entry) {
      container.appendChild(swatch(entry));
    });
  }

  render(window.COLOR_DATA);
})();
