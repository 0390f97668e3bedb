function varargout = build_noise(outdir, varargin)
%BUILD_NOISE Compile the noise modules with this host's own mex command.
%   BUILD_NOISE compiles cellnoise, gradnoise and simplex into a folder of
%   their own, build/mex/<mexext> beside this script (a folder that git
%   ignores), each from the sources that sources.txt (beside this script)
%   lists for it, and copies each module's help file (inst/<name>.m) beside
%   it with the other functions and help pages of inst/, so that the folder
%   on the path gives both the functions and their help. It prints one
%   line that names the folder and the addpath command to use.
%   A file that sources.txt names and this copy of the project lacks is an
%   error that names the file, and nothing is built.
%   BUILD_NOISE(OUTDIR) writes the modules into OUTDIR (made if missing).
%   BUILD_NOISE(OUTDIR, NAMES) compiles only the modules named in NAMES (a
%   name or a cell array of names).
%   BUILD_NOISE(..., '-v') echoes each compiler command.
%   BUILT = BUILD_NOISE(...) also returns the names of the modules compiled.
%
%   Works in MATLAB and in GNU Octave (whose mex calls mkoctfile), and in
%   both builds MEX files: one form of the modules, built by the host's own
%   mex command. In Octave the package (pkg install) builds the modules as
%   oct-files instead, which Octave calls without copying their outputs:
%   faster, and about half the peak memory for large outputs. Octave takes
%   an oct-file before a MEX file of the same name in one folder, so in
%   Octave BUILD_NOISE deletes a <name>.oct it finds in OUTDIR for a module
%   it builds, which would hide the new module.
%
%   Every compile ends with the flags of sources.txt for the compiler: with
%   GCC and Clang -std=c++17 -ffp-contract=off -fno-fast-math (and -msse2
%   -mfpmath=sse on 32-bit x86), and on x86-64 alone -mavx2 -mno-fma for the
%   AVX2 sources and -mavx512f -mavx512dq -mavx512bw -mavx512vl for the
%   AVX-512 ones; with MSVC, and Intel's compiler on Windows, /std:c++17
%   /fp:precise, and /arch:AVX2 and /arch:AVX512 for those sources. So
%   compiler flags such as -march=native or -O3 cannot fuse multiply-adds
%   and change the results' bits. In MATLAB they go into the optimisation flags as well
%   (CXXOPTIMFLAGS, or OPTIMFLAGS where the compiler reads COMPFLAGS), which
%   MATLAB's compile line puts last. In Octave the flags in CXXFLAGS (else
%   mkoctfile's own) come first, so CXXFLAGS=-O0 builds without
%   optimisation.
%
%   A build of all three modules takes 10 to 15 seconds in Octave on an
%   x86-64 machine of 2026 (one compile at a time, Octave's default -O2),
%   about 80 seconds in an arm64 Octave under QEMU user emulation.
%
%   Example:
%     build_noise;    % then the addpath command that it prints

  root = fileparts(mfilename('fullpath'));
  if nargin < 1 || isempty(outdir)
    % Not the current folder: copies there would shadow an installed package.
    outdir = fullfile(root, 'build', 'mex', mexext());
  end
  verbose = false;
  names = {};
  for k = 1:numel(varargin)
    if ischar(varargin{k}) && strcmp(varargin{k}, '-v')
      verbose = true;
    else
      names = cellstr(varargin{k});
    end
  end

  list = read_sources(root);
  module_names = unique(list.modules, 'stable');
  unknown = setdiff(names, module_names);
  if ~isempty(unknown)
    error('build_noise: unknown module "%s"; the modules are %s.', unknown{1}, ...
          strjoin(module_names, ', '));
  end
  if ~isempty(names)
    module_names = module_names(ismember(module_names, names));
  end
  for k = 1:numel(module_names)
    help_file = fullfile('inst', [module_names{k} '.m']);
    if ~exist(fullfile(root, help_file), 'file')
      error('build_noise: the help file %s is missing.', help_file);
    end
  end

  is_octave = exist('OCTAVE_VERSION', 'builtin') ~= 0;
  [family, reads_compflags] = compiler_family(is_octave);
  [on_target, x86_32] = target_variants(list);
  all_flags = list.flags.(family).all;
  if x86_32 && isfield(list.flags.(family), 'i686')
    all_flags = [all_flags, list.flags.(family).i686];
  end
  args = {['-I' root]};
  if verbose
    args{end + 1} = '-v';
  end
  if is_octave
    % mkoctfile takes its compiler flags from CXXFLAGS: keep the user's (or
    % Octave's defaults) and put ours last, where they win.
    user_flags = getenv('CXXFLAGS');
    base_flags = strtrim(mkoctfile('-p', 'CXXFLAGS'));
    if ~isempty(user_flags)
      base_flags = user_flags;
    end
    restore = onCleanup(@() restore_cxxflags(user_flags)); %#ok<NASGU>
    args{end + 1} = '-DNOISE_HOST_OCTAVE';
    suffix = '.mex';
  else
    % The modules call the 32-bit "_700" routines of MATLAB's interface;
    % MATLAB's mex adds the interface version export itself.
    args = [args, {'-compatibleArrayDims', '-DNOISE_HOST_MEX_ABI', ...
                   '-DNOISE_API_VERSION_FROM_MEX'}];
    suffix = ['.' mexext];
  end
  % Symbols stay inside the module unless its sources export them.
  hidden = '';
  if strcmp(family, 'gnu')
    hidden = '-fvisibility=hidden ';
  end

  built = {};
  for m = 1:numel(module_names)
    name = module_names{m};
    listed = strcmp(list.modules, name);
    sources = list.files(listed);
    variants = list.variants(listed);
    if ~exist(outdir, 'dir')
      mkdir(outdir);
    end
    objdir = tempname();
    mkdir(objdir);
    cleanup = onCleanup(@() rmdir(objdir, 's')); %#ok<NASGU>
    objects = cell(1, numel(sources));
    for k = 1:numel(sources)
      source = fullfile(root, sources{k});
      source_flags = [hidden strjoin(all_flags, ' ')];
      if any(strcmp(on_target, variants{k})) && isfield(list.flags.(family), variants{k})
        source_flags = [source_flags ' ' strjoin(list.flags.(family).(variants{k}), ' ')];
      end
      % Two modules' sources of one name would share an object file.
      objects{k} = fullfile(objdir, sprintf('%02d_%s', k, strrep(sources{k}, '/', '_')));
      objects{k} = regexprep(objects{k}, '\.cpp$', '');
      if is_octave
        objects{k} = [objects{k} '.o'];
        setenv('CXXFLAGS', [base_flags ' ' source_flags]);
        mex(args{:}, '-c', source, '-o', objects{k});
      elseif reads_compflags
        % MATLAB's compile line: $COMPFLAGS $OPTIM ..., OPTIM from OPTIMFLAGS.
        mex(args{:}, '-c', source, '-outdir', objdir, ...
            ['COMPFLAGS="$COMPFLAGS ' source_flags '"'], ...
            ['OPTIMFLAGS="$OPTIMFLAGS ' source_flags '"']);
        objects{k} = moved_object(objdir, source, objects{k});
      else
        % MATLAB's compile line: $CXXFLAGS $OPTIM ..., OPTIM from
        % CXXOPTIMFLAGS, so a user's CXXOPTIMFLAGS=-ffast-math would win
        % over CXXFLAGS alone.
        mex(args{:}, '-c', source, '-outdir', objdir, ...
            ['CXXFLAGS="$CXXFLAGS ' source_flags '"'], ...
            ['CXXOPTIMFLAGS="$CXXOPTIMFLAGS ' source_flags '"'], ...
            ['COPTIMFLAGS="$COPTIMFLAGS ' source_flags '"']);
        objects{k} = moved_object(objdir, source, objects{k});
      end
    end
    clear(name);  % a module loaded before is reloaded from the new file
    if is_octave
      stale = fullfile(outdir, [name '.oct']);
      if exist(stale, 'file')
        delete(stale);
        fprintf('build_noise: deleted %s, which would hide the new %s%s\n', stale, name, suffix);
      end
      mex(args{:}, '-o', fullfile(outdir, [name suffix]), objects{:});
    else
      mex(args{:}, '-outdir', outdir, '-output', name, objects{:});
    end
    copyfile(fullfile(root, 'inst', [name '.m']), fullfile(outdir, [name '.m']));
    if verbose
      fprintf('\n');
    end
    built{end + 1} = name; %#ok<AGROW>
  end
  copy_companions(root, outdir, list.modules);
  fprintf('build_noise: built %s into %s; use addpath(''%s'')\n', strjoin(built, ', '), ...
          outdir, outdir);
  if nargout > 0
    varargout{1} = built;
  end
end

% The functions and help pages of inst/ that are not a module's help go
% with the modules, as the package installs them.
function copy_companions(root, outdir, modules)
  for file = dir(fullfile(root, 'inst', '*.m'))'
    [~, name] = fileparts(file.name);
    if ~any(strcmp(name, modules))
      copyfile(fullfile(root, 'inst', file.name), fullfile(outdir, file.name));
    end
  end
end

% MATLAB's mex names the object after the source (.o, or .obj on Windows):
% give it the module's own name before the next source of that name.
function object = moved_object(objdir, source, stem)
  [~, base] = fileparts(source);
  found = dir(fullfile(objdir, [base '.o*']));
  [~, ~, extension] = fileparts(found(1).name);
  object = [stem extension];
  movefile(fullfile(objdir, found(1).name), object);
end

% The list of sources.txt: for each variant line the variant's target; for
% each source its module, file and variant (a source line names one of the
% plain variant, a vector line one per variant it names, the pattern's
% <variant> replaced by the variant's name); for each flags line the flags
% of a compiler family and variant.
% A file the list names that is missing stops the build here.
function list = read_sources(root)
  path = fullfile(root, 'sources.txt');
  text = fileread(path);
  list = struct('modules', {{}}, 'files', {{}}, 'variants', {{}}, ...
                'variant_names', {{}}, 'variant_targets', {{}}, ...
                'flags', struct('gnu', struct(), 'msvc', struct()));
  lines = regexp(text, '[^\r\n]+', 'match');
  for k = 1:numel(lines)
    words = regexp(strtrim(lines{k}), '\s+', 'split');
    if isempty(words{1}) || words{1}(1) == '#'
      continue;
    end
    if strcmp(words{1}, 'variant') && numel(words) == 3
      list.variant_names{end + 1} = words{2};
      list.variant_targets{end + 1} = words{3};
    elseif strcmp(words{1}, 'source') && numel(words) == 3
      list = listed_source(list, root, words{2}, words{3}, 'plain');
    elseif strcmp(words{1}, 'vector') && numel(words) >= 4 && ...
           ~isempty(strfind(words{3}, '<variant>'))
      for v = 4:numel(words)
        file = strrep(words{3}, '<variant>', words{v});
        list = listed_source(list, root, words{2}, file, words{v});
      end
    elseif strcmp(words{1}, 'flags') && numel(words) >= 3 && isfield(list.flags, words{2})
      list.flags.(words{2}).(words{3}) = words(4:end);
    else
      error('build_noise: sources.txt line not understood: %s', lines{k});
    end
  end
end

% One source of the list, of a module and a variant.
function list = listed_source(list, root, module, file, variant)
  if ~exist(fullfile(root, file), 'file')
    error('build_noise: sources.txt names %s (module %s), which is missing.', file, module);
  end
  list.modules{end + 1} = module;
  list.files{end + 1} = file;
  list.variants{end + 1} = variant;
end

% The variants whose target is this host's processor family, or any, and
% whether it is 32-bit x86 (whose x87 arithmetic is wider than double).
function [variants, x86_32] = target_variants(list)
  arch = computer('arch');
  target = '';
  x86_32 = ~isempty(regexp(arch, '^(i[3-6]86|glnx86|win32)', 'once'));
  if ~isempty(regexp(arch, 'x86_64|amd64|glnxa64|maci64|win64', 'once'))
    target = 'x86_64';
  elseif ~isempty(regexp(arch, 'aarch64|arm64|maca64', 'once'))
    target = 'aarch64';
  end
  on_target = strcmp(list.variant_targets, 'any') | strcmp(list.variant_targets, target);
  variants = list.variant_names(on_target);
end

% The flags family: gnu for GCC, Clang, Apple Clang, MinGW-w64 and Intel's
% compilers on Linux and macOS; msvc for Microsoft's, and for Intel's on
% Windows, whose driver takes Microsoft's options. reads_compflags: the
% compiler's MATLAB options file takes compile flags in COMPFLAGS (every
% Windows compiler but MinGW-w64) rather than in CXXFLAGS.
function [family, reads_compflags] = compiler_family(is_octave)
  family = 'gnu';
  reads_compflags = false;
  if ~is_octave
    config = mex.getCompilerConfigurations('C++', 'Selected');
    maker = '';
    if ~isempty(config)
      maker = config(1).Manufacturer;
    end
    reads_compflags = ispc() && isempty(strfind(maker, 'GNU'));
    if ~isempty(strfind(maker, 'Microsoft')) || (ispc() && ~isempty(strfind(maker, 'Intel')))
      family = 'msvc';
    end
  end
end

function restore_cxxflags(user_flags)
  if isempty(user_flags)
    unsetenv('CXXFLAGS');
  else
    setenv('CXXFLAGS', user_flags);
  end
end
