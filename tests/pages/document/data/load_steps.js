// The steps that a page's scripts take, followed by its load events.
var order = [];
document.addEventListener("DOMContentLoaded", () => order.push("document ready"));
addEventListener("load", () => order.push("window load"));
