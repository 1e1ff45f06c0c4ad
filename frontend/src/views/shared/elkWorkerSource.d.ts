// elkjs's worker build as text; the build maps this name to elkjs/lib/elk-worker.min.js.
declare module 'elk-worker-source' {
  const source: string;
  export default source;
}
