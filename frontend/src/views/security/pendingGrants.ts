// Document access changes under way. A change shows at once (optimistically); the host answers
// each in the order sent. What a document shows is always the host's last word on it with the
// changes still under way applied on top, so an answer or a failure of one change never hides or
// undoes another one that is still being written.
import type { SecuredDocument } from './securityData';

interface Grant {
  readonly name: string;
  readonly role: string;
  readonly on: boolean;
}

export class PendingGrants {
  private grants: Grant[] = [];
  /** The host's roles of each document with changes under way. */
  private readonly confirmed = new Map<string, readonly string[]>();

  has(name: string, role: string): boolean {
    return this.grants.some((grant) => grant.name === name && grant.role === role);
  }

  /** The user changed a check box: the document shows the change at once. */
  start(document: SecuredDocument, role: string, on: boolean): void {
    if (!this.confirmed.has(document.qualifiedName)) this.confirmed.set(document.qualifiedName, document.roles);
    this.grants.push({ name: document.qualifiedName, role, on });
    this.apply(document);
  }

  /**
   * The host wrote the oldest change of this document and sent it as it now is; gives the
   * document to show.
   */
  changed(document: SecuredDocument): SecuredDocument {
    const at = this.grants.findIndex((grant) => grant.name === document.qualifiedName);
    if (at >= 0) this.grants.splice(at, 1);
    this.confirmed.set(document.qualifiedName, document.roles);
    this.apply(document);
    return document;
  }

  /** The change failed: gives whether it was under way (and so undone in the document). */
  failed(document: SecuredDocument | undefined, name: string, role: string): boolean {
    const at = this.grants.findIndex((grant) => grant.name === name && grant.role === role);
    if (at < 0) return false;
    this.grants.splice(at, 1);
    if (document) this.apply(document);
    return true;
  }

  /** A fresh read replaces everything that was under way. */
  clear(): void {
    this.grants = [];
    this.confirmed.clear();
  }

  private apply(document: SecuredDocument): void {
    const name = document.qualifiedName;
    const roles = [...(this.confirmed.get(name) ?? document.roles)];
    const grants = this.grants.filter((grant) => grant.name === name);
    for (const { role, on } of grants) {
      const at = roles.indexOf(role);
      if (on && at < 0) roles.push(role);
      if (!on && at >= 0) roles.splice(at, 1);
    }
    document.roles = roles;
    if (!grants.length) this.confirmed.delete(name);
  }
}
