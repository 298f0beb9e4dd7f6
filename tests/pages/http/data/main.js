import { text } from "./text.js";

globalThis.imported = text;
