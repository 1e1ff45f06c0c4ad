// Whether a value is JSON data already: text, finite numbers, true, false, null, and arrays and
// plain records of these, each object met once. Such a value is its own JSON copy, so a message
// made of it can cross to a frame by the structured clone alone, without being written out as
// text and read back (a domain model of a few megabytes takes tens of milliseconds each way, on
// the thread the whole window shares).
//
//   const data = isJsonData(message) ? message : JSON.parse(JSON.stringify(message));

export function isJsonData(value: unknown): boolean {
  const seen = new Set<object>();
  const stack: object[] = [];
  const admit = (item: unknown): boolean => {
    switch (typeof item) {
      case 'string':
      case 'boolean':
        return true;
      case 'number':
        // JSON writes these as null and 0.
        return Number.isFinite(item) && !Object.is(item, -0);
      case 'object':
        if (item === null) return true;
        // Met twice (shared or cyclic): JSON copies it apart, or refuses it.
        if (seen.has(item)) return false;
        seen.add(item);
        stack.push(item);
        return true;
      default:
        // undefined, functions, symbols and big integers: JSON leaves them out or refuses them.
        return false;
    }
  };
  if (!admit(value)) return false;
  while (stack.length) {
    const item = stack.pop()!;
    const prototype = Object.getPrototypeOf(item);
    if (Array.isArray(item)) {
      if (prototype !== Array.prototype) return false;
      for (let i = 0; i < item.length; i++) if (!admit(item[i])) return false;
      continue;
    }
    // Dates, Uris, maps, typed arrays…: JSON writes them its own way, or not at all.
    if ((prototype !== Object.prototype && prototype !== null) || 'toJSON' in item) return false;
    for (const key of Object.keys(item)) if (!admit((item as Record<string, unknown>)[key])) return false;
  }
  return true;
}
