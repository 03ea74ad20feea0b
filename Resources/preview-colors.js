// Builds the colour sheet from window.COLOR_DATA, which the data file sets:
// { name, colors: [ { color: { hex, hsl, rgb }, simulated: [ { type, color: { hex, hsl, rgb } } ] } ] }
// Every text goes in as text, never as markup. The page comes with its first swatches already
// written (the container's data-shown says how many); the rest are added a batch at a time as
// the reader scrolls towards them, so a palette of 100,000 colours shows at once and never builds
// millions of elements the reader does not look at.
(function () {
  "use strict";

  var batchSize = 60;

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
    var shown = Math.min(parseInt(container.getAttribute("data-shown"), 10) || 0, colors.length);
    var more = element("p", "notice more");

    function addBatch() {
      var end = Math.min(shown + batchSize, colors.length);
      var batch = document.createDocumentFragment();
      for (; shown < end; shown++) batch.appendChild(swatch(colors[shown]));
      container.appendChild(batch);
      container.setAttribute("data-shown", String(shown));
      more.textContent = shown < colors.length ? "Showing " + shown + " of " + colors.length + " colors" : "";
      return shown < colors.length;
    }

    if (shown >= colors.length) return;
    container.parentNode.insertBefore(more, container.nextSibling);
    if (typeof IntersectionObserver === "function") {
      // Well before the reader reaches the end of what is shown.
      var observer = new IntersectionObserver(function (entries) {
        if (!entries.some(function (entry) { return entry.isIntersecting; })) return;
        if (!addBatch()) observer.disconnect();
        else { observer.unobserve(more); observer.observe(more); }
      }, { rootMargin: "0px 0px 2000px 0px" });
      observer.observe(more);
    } else {
      // A batch at a time, so the page stays usable while the rest arrives.
      (function next() {
        if (addBatch()) setTimeout(next, 0);
      })();
    }
  }

  render(window.COLOR_DATA);
})();
