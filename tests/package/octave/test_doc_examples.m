% Every example runs as written: the code after each "Example" line of the
% help texts (the lines indented deeper than it, up to a blank line), and
% every Octave block of README.md (fenced as matlab or octave). Each runs in
% its own octave-cli process, in a fresh folder laid out like the
% repository (its files and folders, with build/dist the package), with
% Octave's package lists in that folder, so that an install in a block
% never touches the user's set-up. The help examples run from the build
% (build/octave, the modules under test, on the path); the README's blocks
% run both ways a user has: from the build, after the README's
% `addpath build/octave examples`, and on the package route, after
% `pkg load noise` of the package installed once into the work folder,
% with no build/octave there at all. Exits with status 1 when an example
% fails, 0 when all pass.
1;

% The example blocks of one help text.
function blocks = help_examples(text)
  blocks = {};
  lines = strsplit(text, "\n", "collapsedelimiters", false);
  k = 1;
  while k <= numel(lines)
    header = regexp(lines{k}, '^( *)Example\>', 'tokens', 'once');
    k = k + 1;
    if isempty(header)
      continue;
    end
    indent = numel(header{1});
    code = {};
    while k <= numel(lines) && numel(lines{k}) > indent + 1 && ...
          all(lines{k}(1:indent + 1) == ' ')
      code{end + 1} = lines{k};
      k = k + 1;
    end
    blocks{end + 1} = strjoin(code, "\n");
  end
end

% The fenced matlab and octave blocks of a Markdown text.
function blocks = readme_examples(text)
  blocks = regexp(text, '```(?:matlab|octave) *\n(.*?)\n```', 'tokens');
  blocks = cellfun(@(b) b{1}, blocks, 'UniformOutput', false);
end

% A folder laid out like the repository at ROOT, with the package folder
% as build/dist and, for a run from the build (MODULES not empty), the
% given module folder as build/octave.
function folder = repository_copy(work, n, root, modules, dist)
  folder = fullfile(work, sprintf('example_%02d', n));
  mkdir(folder);
  for entry = dir(root)'
    if ~any(strcmp(entry.name, {'.', '..', '.git'})) && ...
       isempty(regexp(entry.name, '^build($|-)', 'once'))
      symlink(fullfile(root, entry.name), fullfile(folder, entry.name));
    end
  end
  mkdir(fullfile(folder, 'build'));
  mkdir(fullfile(folder, 'pkg'));
  if ~isempty(modules)
    symlink(modules, fullfile(folder, 'build', 'octave'));
  end
  symlink(dist, fullfile(folder, 'build', 'dist'));
end

% Runs CODE in FOLDER in a new octave-cli, after SETUP (the route's own
% first command); returns its status and output. The package lists of the
% folder start as a copy of INSTALLED, a local package list, when it is
% given.
function [status, output] = run_example(folder, setup, code, installed)
  file = fullfile(folder, 'doc_example.m');
  fid = fopen(file, 'w');
  fprintf(fid, '%s\n%s\n', setup, code);
  fclose(fid);
  packages = fullfile(folder, 'pkg');
  if nargin > 3
    copyfile(installed, fullfile(packages, 'local'));
  end
  prelude = sprintf(['pkg(''prefix'', ''%s'', ''%s''); pkg(''local_list'', ''%s''); ' ...
                     'pkg(''global_list'', ''%s''); source(''doc_example.m'');'], ...
                    packages, packages, fullfile(packages, 'local'), fullfile(packages, 'global'));
  [status, output] = system(sprintf(['cd "%s" && "%s" --no-gui --norc --no-history --quiet ' ...
                                     '--eval "%s" 2>&1'], folder, ...
                                    fullfile(OCTAVE_HOME, 'bin', 'octave-cli'), prelude));
end

root = fileparts(fileparts(fileparts(fileparts(mfilename('fullpath')))));
names = {'cellnoise', 'gradnoise', 'simplex'};
if ~all(cellfun(@(name) exist(name) == 3, names))
  printf('test_doc_examples: the modules are not all built, skipped\n');
  exit(0);
end
modules = fileparts(which('cellnoise'));
work = tempname();
mkdir(work);
confirm_recursive_rmdir(false);

status = 0;
try
  % name of the source, its examples
  sources = {};
  addpath(fullfile(root, 'examples'));
  helps = [names, {'noise', 'noise_fractal_sum', 'noise_tile'}, ...
           regexprep({dir(fullfile(root, 'examples', '*.m')).name}, '\.m$', '')];
  for name = helps
    sources(end + 1, :) = {['help ' name{1}], help_examples(get_help_text(name{1}))};
  end
  for name = names
    if isempty(sources{strcmp(sources(:, 1), ['help ' name{1}]), 2})
      error('help %s has no example', name{1});
    end
  end
  readme = readme_examples(fileread(fullfile(root, 'README.md')));
  sources(end + 1, :) = {'README.md', readme};

  dist = fullfile(work, 'dist');
  [rc, out] = system(sprintf('bash "%s" --octave "%s"', ...
                             fullfile(root, 'scripts', 'dist.sh'), dist));
  if rc ~= 0
    error('dist.sh failed: %s', out);
  end
  % The package route: installed once, its list copied into each run.
  installed = fullfile(work, 'installed');
  mkdir(installed);
  tic;
  install = sprintf(['pkg(''prefix'', ''%s'', ''%s''); pkg(''local_list'', ''%s''); ' ...
                     'pkg(''global_list'', ''%s''); pkg(''install'', ''-local'', ''%s'');'], ...
                    installed, installed, fullfile(installed, 'local'), ...
                    fullfile(installed, 'global'), strtrim(out));
  [rc, out] = system(sprintf('"%s" --no-gui --norc --no-history --quiet --eval "%s" 2>&1', ...
                             fullfile(OCTAVE_HOME, 'bin', 'octave-cli'), install));
  if rc ~= 0
    error('pkg install of the package failed: %s', out);
  end
  printf('test_doc_examples: the package installed for the package route (%.1f s)\n', toc);
  sources(end + 1, :) = {'README.md on the package route', readme};

  n = 0;
  for s = 1:rows(sources)
    [where, blocks] = sources{s, :};
    package_route = strcmp(where, 'README.md on the package route');
    for b = 1:numel(blocks)
      n += 1;
      tic;
      if package_route && ~isempty(strfind(blocks{b}, 'pkg install'))
        % The route's own install ran from the build; here it would replace
        % the installed package that the other runs load.
        printf('test_doc_examples: example %d of %s is the install itself, run above\n', b, where);
        continue;
      elseif package_route
        folder = repository_copy(work, n, root, '', dist);
        [rc, output] = run_example(folder, 'pkg load noise', blocks{b}, ...
                                   fullfile(installed, 'local'));
      else
        folder = repository_copy(work, n, root, modules, dist);
        [rc, output] = run_example(folder, 'addpath build/octave examples', blocks{b});
      end
      if rc ~= 0
        fprintf(2, 'test_doc_examples FAILED: example %d of %s:\n%s\n%s\n', b, where, ...
                blocks{b}, output);
        status = 1;
      else
        printf('test_doc_examples: example %d of %s runs (%.1f s)\n', b, where, toc);
      end
    end
  end
catch err
  fprintf(2, 'test_doc_examples FAILED: %s\n', err.message);
  status = 1;
end
rmdir(work, 's');
exit(status);
